#!/usr/bin/env bash
# tools/test and the folder its second pass copies the checkout to: the first
# that serves of the one TAK_TEST_COPY_FOLDER names, /var/tmp and TMPDIR's,
# with one line for each folder that does not serve and nothing left in it;
# where none serves, one line and status 0; a relative TAK_TEST_COPY_FOLDER
# taken from the folder tools/test is run from. Interrupted by SIGINT (to its
# process group, as a terminal's Ctrl-C), SIGTERM or SIGHUP (to it alone)
# while it makes the copy or while the stages run in it, tools/test ends every
# process of that pass, removes the copy, says so in one line and ends with
# the signal's status. Runs a copy of tools/test in a folder of this test's
# own, beside stand-ins for tools/setup, tools/fuzz, cmake and ctest that log
# where they run (nothing is installed or built), in a private mount
# namespace where /var/tmp and the other folders are tmpfs file systems of the
# test's own, mounted noexec, small or short of inodes as each case asks.
#
# tools/test does its second pass only as root, so it runs as root in the
# namespace (a user namespace of its own when this test is not run as root).
# The stand-in for runuser runs the command as the current user with
# TAK_TEST_STAND_IN_USER set to the user it names, and the stand-in for id -u
# answers 0 without that setting and 65534 with it: the copy's own tools/test
# then runs its stages and stops there, as it does for nobody, and does not
# start a second pass of its own. The stand-in for chown does nothing. The
# fake checkout is not a git checkout, so tools/test copies it with plain tar,
# through a stand-in that passes on to tar. Where a case asks, the tar that
# writes the copy, or the first stage as the user, notes its process and its
# parent, marks that it got there and stays until it is ended.
set -euo pipefail
export LC_ALL=C  # the system's reasons in English
test_script=$1
# A folder of the test's own, but not under /var/tmp, which the cases cover
# with file systems of their own: tools/test's second pass runs this test
# with TMPDIR inside its copy, which may well be there.
var_tmp=$(cd /var/tmp && pwd -P)
base=
for candidate in "${TMPDIR:-/tmp}" /tmp /dev/shm; do
  real=$(cd "$candidate" 2>/dev/null && pwd -P) || continue
  case $real/ in "$var_tmp"/*) continue ;; esac
  if [ -w "$real" ]; then
    base=$real
    break
  fi
done
if [ -z "$base" ]; then
  echo "no folder outside /var/tmp to work in: where tools/test puts its copy is left out"
  exit 0
fi
fake=$(mktemp -d -p "$base")
trap 'rm -rf "$fake"' EXIT
export GIT_CEILING_DIRECTORIES=$fake  # the fake checkout is in no git checkout
mkdir -p "$fake/root/tools" "$fake/root/src" "$fake/path" "$fake/tmp" "$fake/own"
cp "$test_script" "$fake/root/tools/test"
# More files than the case short of inodes has room for.
for i in 1 2 3 4 5 6 7 8; do echo "part $i" >"$fake/root/src/part$i"; done
# Where a stand-in stops: it notes its parent and itself in $fake/pids,
# makes $fake/reached and sleeps until it is ended (a minute at most).
stop="echo \"\$PPID \$\$\" >>'$fake/pids' && touch '$fake/reached' && exec sleep 60"
# The stages' stand-ins log their name and folder; as the ordinary user, they
# fail while $fake/fail-as-user exists and stop while $fake/stop-as-user does.
for tool in root/tools/setup root/tools/fuzz path/cmake path/ctest; do
  cat >"$fake/$tool" <<SH
#!/usr/bin/env bash
echo "${tool##*/} \$PWD" >>"$fake/log"
[ -z "\${TAK_TEST_STAND_IN_USER:-}" ] || [ ! -e "$fake/stop-as-user" ] || { $stop; }
[ -z "\${TAK_TEST_STAND_IN_USER:-}" ] || [ ! -e "$fake/fail-as-user" ]
SH
done
# The tar that writes the copy stops while $fake/stop-in-copy exists.
cat >"$fake/path/tar" <<SH
#!/usr/bin/env bash
case " \$* " in *" -xf "*) [ ! -e "$fake/stop-in-copy" ] || { $stop; } ;; esac
exec $(command -v tar) "\$@"
SH
cat >"$fake/path/runuser" <<'SH'
#!/usr/bin/env bash
[ "$1" = -u ] && [ "$3" = -- ] || exit 2
export TAK_TEST_STAND_IN_USER=$2
shift 3
exec "$@"
SH
printf '#!/bin/sh\n[ -n "${TAK_TEST_STAND_IN_USER:-}" ] && echo 65534 || echo 0\n' >"$fake/path/id"
printf '#!/bin/sh\nexit 0\n' >"$fake/path/chown"
chmod +x "$fake/root/tools/"* "$fake/path/"*

# A mount namespace of the test's own: as root, else in a user namespace.
ns=
for try in "unshare -m" "unshare -rm"; do
  if $try mount -t tmpfs tmpfs "$fake/tmp" 2>/dev/null; then
    ns=$try
    break
  fi
done
if [ -z "$ns" ]; then
  echo "no private mount namespace on this machine: where tools/test puts its copy is left out"
  exit 0
fi

# Runs in the namespace, in folder $6: mounts a tmpfs with options $2 over
# /var/tmp, one with $3 over TMPDIR's folder and, when $5 is given, one with
# $5 over $4; runs tools/test with TAK_TEST_COPY_FOLDER=$4 (unset when $4 is
# empty) and notes its status and what is left in the folders. When $7 names
# a signal, tools/test runs in a process group of its own, as a shell runs a
# command, and gets that signal once a stand-in has stopped (at most 10
# seconds on): its group when $8 is "group", else it alone. Where it has not
# ended 8 seconds later, its group is killed: it is to end what it started at
# once, by handing the signal on, not by the kill it falls back on after 10.
inside='
fake=$1
cd "$6"
mount -t tmpfs -o "$2" tmpfs /var/tmp
mount -t tmpfs -o "$3" tmpfs "$fake/tmp"
[ -z "$5" ] || mount -t tmpfs -o "$5" tmpfs "$4"
command=(env -u TAK_TEST_COPY_FOLDER PATH="$fake/path:$PATH" TMPDIR="$fake/tmp" ${4:+TAK_TEST_COPY_FOLDER="$4"}
  "$fake/root/tools/test")
status=0
if [ -z "$7" ]; then
  "${command[@]}" >"$fake/out" 2>&1 || status=$?
else
  set -m
  "${command[@]}" </dev/null >"$fake/out" 2>&1 &
  pid=$!
  set +m
  for ((i = 0; i < 200; i++)); do
    [ ! -e "$fake/reached" ] && kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  {
    if [ "$8" = group ]; then kill -s "$7" -- "-$pid"; else kill -s "$7" "$pid"; fi
    for ((i = 0; i < 160; i++)); do
      kill -0 "$pid" || break
      sleep 0.05
    done
    if kill -0 "$pid"; then
      echo "tools/test did not end" >>"$fake/out"
      kill -s KILL -- "-$pid"
    fi
    wait "$pid" || status=$?
  } 2>/dev/null  # nor the shell telling how it ended
fi
echo "$status" >"$fake/status"
find /var/tmp "$fake/tmp" "$fake/own" -mindepth 1 | sort >"$fake/left"
'

# The copy's random name as XXXXXX.
same_name() { sed 's/tak-test-as-user\.[A-Za-z0-9]\{6\}/tak-test-as-user.XXXXXX/g'; }

# Whether process $1 runs (a zombie does not).
runs() {
  local line
  { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
  line=${line##*) }
  [ "${line%% *}" != Z ]
}

# expect CASE VAR_TMP TMPDIR NAMED NAMED_OPTIONS STATUS FOLDER LINE...: with
# /var/tmp, TMPDIR's folder and the folder TAK_TEST_COPY_FOLDER names mounted
# as given, tools/test ends with STATUS and prints the test: lines LINE...; the
# stages ran in the fake checkout and then in a copy in FOLDER (none when
# FOLDER is empty), every stage there (only the first where STATUS is not 0:
# it fails, or is interrupted); nothing is left in any folder but the copy
# kept when STATUS is 1, which holds the checkout's files and nothing else of
# tools/test's own; no process a stand-in noted when it stopped is left
# running. tools/test runs from folder $from (the current one when unset) and,
# when $signal is set, gets that signal ($whom: "group" or "alone") where a
# stand-in stops.
expect() {
  local name=$1 var_tmp=$2 tmpdir=$3 named=$4 named_options=$5 status=$6 folder=$7
  shift 7
  rm -f "$fake/log" "$fake/out" "$fake/status" "$fake/left" "$fake/pids" "$fake/reached"
  $ns bash -c "$inside" inside "$fake" "$var_tmp" "$tmpdir" "$named" "$named_options" \
    "${from:-.}" "${signal:-}" "${whom:-}"
  sed 's/^/  /' "$fake/out"
  # The processes the stand-ins noted have ended (the test ends any that has
  # not, its parent first, as the parent would go on).
  local parent pid process running=
  if [ -e "$fake/pids" ]; then
    while read -r parent pid; do
      for process in "$parent" "$pid"; do
        if runs "$process"; then
          running+=" $process"
          kill -s KILL "$process" 2>/dev/null || true
        fi
      done
    done <"$fake/pids"
  fi
  [ -z "$running" ] || { echo "left running:$running"; return 1; }
  [ -z "${signal:-}" ] || [ -s "$fake/pids" ]
  [ "$(cat "$fake/status")" -eq "$status" ]
  [ "$(grep '^test: ' "$fake/out" | same_name)" = "$(printf '%s\n' "$@")" ]
  local stages in_copy copy=
  stages=$(sed -n "s|^\([a-z]*\) $fake/root\$|\1|p" "$fake/log")
  [ -n "$stages" ]
  [ -z "$folder" ] || copy="$folder/tak-test-as-user.XXXXXX"
  in_copy=$stages
  [ "$status" -eq 0 ] || in_copy=$(head -n 1 <<<"$stages")
  [ "$(same_name <"$fake/log")" = "$(sed "s|\$| $fake/root|" <<<"$stages"; [ -z "$copy" ] || sed "s|\$| $copy|" <<<"$in_copy")" ]
  if [ "$status" -ne 1 ]; then
    [ ! -s "$fake/left" ]
  else
    # The copy kept holds the checkout's files and the user's two folders.
    [ "$(same_name <"$fake/left")" = "$({ printf '%s\n' "$copy" "$copy/home" "$copy/tmp"; cd "$fake/root" && find . -mindepth 1 | sed "s|^\.|$copy|"; } | sort)" ]
  fi
  [ ! -e "$fake/missing" ]
  echo "$name"
}

noexec="nobody cannot run programs there (mounted noexec, or closed to nobody?)"
expect "with /var/tmp noexec, and named by TAK_TEST_COPY_FOLDER too, the copy went to TMPDIR's folder" \
  noexec,size=4g size=4g /var/tmp "" 0 "$fake/tmp" \
  "test: /var/tmp will not serve the copy: $noexec" \
  "test: the copy for nobody is in $fake/tmp/tak-test-as-user.XXXXXX"
expect "with 1 MiB in /var/tmp, the copy went to TMPDIR's folder" \
  size=1m size=4g "" "" 0 "$fake/tmp" \
  "test: /var/tmp will not serve the copy: 1.0 MiB free, the second pass needs 3 GiB" \
  "test: the copy for nobody is in $fake/tmp/tak-test-as-user.XXXXXX"
expect "with too few inodes in /var/tmp, the copy went to TMPDIR's folder" \
  size=4g,nr_inodes=8 size=4g "" "" 0 "$fake/tmp" \
  "test: /var/tmp will not serve the copy: the copy cannot be written there (No space left on device)" \
  "test: the copy for nobody is in $fake/tmp/tak-test-as-user.XXXXXX"
expect "the copy went to the folder TAK_TEST_COPY_FOLDER names" \
  size=4g size=4g "$fake/own" size=4g 0 "$fake/own" \
  "test: the copy for nobody is in $fake/own/tak-test-as-user.XXXXXX"
from=$fake expect "with TAK_TEST_COPY_FOLDER relative, the copy went to that folder in the one tools/test was run from" \
  size=4g size=4g own size=4g 0 "$fake/own" \
  "test: the copy for nobody is in $fake/own/tak-test-as-user.XXXXXX"
expect "with TAK_TEST_COPY_FOLDER naming no folder, the copy went to /var/tmp" \
  size=4g size=4g "$fake/missing" "" 0 /var/tmp \
  "test: $fake/missing will not serve the copy: no folder can be made there (No such file or directory)" \
  "test: the copy for nobody is in /var/tmp/tak-test-as-user.XXXXXX"
expect "with no folder that serves, the second pass was left out" \
  noexec,size=4g noexec,size=4g "$fake/own" noexec,size=4g 0 "" \
  "test: $fake/own will not serve the copy: $noexec" \
  "test: /var/tmp will not serve the copy: $noexec" \
  "test: $fake/tmp will not serve the copy: $noexec" \
  "test: no folder will serve the copy for nobody (TAK_TEST_COPY_FOLDER may name one): the stages as an ordinary user are left out"
expect "the copy went to /var/tmp" \
  size=4g size=4g "" "" 0 /var/tmp \
  "test: the copy for nobody is in /var/tmp/tak-test-as-user.XXXXXX"
touch "$fake/fail-as-user"
expect "with the stages failing as nobody, the copy was kept and named" \
  size=4g size=4g "" "" 1 /var/tmp \
  "test: the copy for nobody is in /var/tmp/tak-test-as-user.XXXXXX" \
  "test: the stages failed as nobody; the copy they ran in is kept in /var/tmp/tak-test-as-user.XXXXXX"
[ "$(tail -n 1 "$fake/out" | same_name)" = "test: the stages failed as nobody; the copy they ran in is kept in /var/tmp/tak-test-as-user.XXXXXX" ]

rm "$fake/fail-as-user"
# Interrupted while it makes the copy or while the stages run in it.
copy=/var/tmp/tak-test-as-user.XXXXXX
while read -r signal whom stop; do
  touch "$fake/$stop"
  if [ "$stop" = stop-in-copy ]; then
    folder='' made=() while="while it made the copy"
  else
    folder=/var/tmp made=("test: the copy for nobody is in $copy") while="while the stages ran as nobody"
  fi
  expect "interrupted by SIG$signal ($whom) $while, it ended what it started and removed the copy" \
    size=4g size=4g "" "" $((128 + $(kill -l "$signal"))) "$folder" \
    "${made[@]}" "test: interrupted (SIG$signal): the copy for nobody in $copy is removed"
  [ "$(tail -n 1 "$fake/out" | same_name)" = "test: interrupted (SIG$signal): the copy for nobody in $copy is removed" ]
  rm "$fake/$stop"
done <<'CASES'
INT group stop-in-copy
TERM alone stop-in-copy
HUP alone stop-in-copy
INT group stop-as-user
TERM alone stop-as-user
HUP alone stop-as-user
CASES
