#!/usr/bin/env bash
# tools/setup with another package manager holding the lock: it waits and
# then installs. Runs tools/setup against stand-ins for dpkg, apt-get and
# sudo that log what they are asked (no package is installed).
set -euo pipefail
setup=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
# dpkg: every package but cmake is installed.
cat >"$fake/dpkg" <<'SH'
#!/usr/bin/env bash
[ "$2" != cmake ]
SH
# apt-get: the first call finds the lock held, as apt-get says it.
cat >"$fake/apt-get" <<SH
#!/usr/bin/env bash
echo "apt-get \$*" >>"$fake/log"
if [ ! -e "$fake/lock-released" ]; then
  touch "$fake/lock-released"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
SH
printf '#!/usr/bin/env bash\n"$@"\n' >"$fake/sudo"
chmod +x "$fake/dpkg" "$fake/apt-get" "$fake/sudo"
output=$(PATH="$fake:$PATH" "$setup" 2>&1)
echo "$output"
grep -q "waiting" <<<"$output"
[ "$(grep -c ' update' "$fake/log")" -eq 2 ]
grep -q 'install -y cmake$' "$fake/log"
grep -q 'DPkg::Lock::Timeout=600' "$fake/log"
echo "setup waited for the lock and installed"
