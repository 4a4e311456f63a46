#!/usr/bin/env bash
# tools/run and the memory-card folder: TAK_CARDS naming a file stops it with
# one clear line and status 2, before anything is installed, built or started;
# a folder gets its port 0 and the program starts. Runs a copy of tools/run in
# a folder of this test's own, beside stand-ins for tools/setup, cmake and
# VESKAL that log what they are asked (nothing is installed or built).
set -euo pipefail
export LC_ALL=C  # mkdir's reasons in English
run=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
mkdir -p "$fake/root/tools" "$fake/root/build/bin" "$fake/path"
cp "$run" "$fake/root/tools/run"
printf '#!/usr/bin/env bash\necho "setup" >>"%s/log"\n' "$fake" >"$fake/root/tools/setup"
printf '#!/usr/bin/env bash\necho "cmake $*" >>"%s/log"\n' "$fake" >"$fake/path/cmake"
printf '#!/usr/bin/env bash\necho "VESKAL" >>"%s/log"\n' "$fake" >"$fake/root/build/bin/VESKAL"
chmod +x "$fake/root/tools/run" "$fake/root/tools/setup" "$fake/path/cmake" "$fake/root/build/bin/VESKAL"

# tools/run with TAK_CARDS=$1 stops at once: status 2, one line on standard
# error beginning with $2, nothing installed, built or started.
expect_refused() {
  local status=0
  PATH="$fake/path:$PATH" TAK_CARDS="$1" "$fake/root/tools/run" >"$fake/out" 2>"$fake/err" || status=$?
  cat "$fake/out" "$fake/err"
  [ "$status" -eq 2 ]
  [ ! -s "$fake/out" ]
  [ "$(wc -l <"$fake/err")" -eq 1 ]
  grep -q "^$2" "$fake/err"
  [ ! -e "$fake/log" ]
}

# TAK_CARDS names a file.
echo "not a card" >"$fake/cards-file"
expect_refused "$fake/cards-file" "run: the memory-card folder $fake/cards-file is a file, not a folder"
[ "$(cat "$fake/cards-file")" = "not a card" ]
echo "run stopped at once on a card folder that is a file"

# TAK_CARDS lies under a file: the folder cannot be made.
expect_refused "$fake/cards-file/cards" "run: cannot make the memory card $fake/cards-file/cards/0 (Not a directory)"
echo "run stopped at once on a card folder that cannot be made"

# TAK_CARDS names a folder without a card: port 0 is made and VESKAL starts.
PATH="$fake/path:$PATH" TAK_CARDS="$fake/cards" "$fake/root/tools/run" >"$fake/out" 2>&1
cat "$fake/out"
[ -d "$fake/cards/0" ]
grep -q "^run: a memory card is in port 0: $fake/cards/0$" "$fake/out"
[ "$(tail -n 1 "$fake/log")" = "VESKAL" ]
echo "run put a card in port 0 and started VESKAL"
