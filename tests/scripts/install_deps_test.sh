#!/usr/bin/env bash
# The install step installs only what is missing and upgrades nothing else:
# run against stand-ins for dpkg-query, apt-cache and apt-get that record
# what apt is asked to do.
# usage: install_deps_test.sh INSTALL_DEPS_SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# $work/missing: packages not installed; $work/nocandidate: not in the lists.
cat > "$work/bin/dpkg-query" <<STUB
#!/bin/sh
for p; do :; done
grep -qx "\$p" "$work/missing" 2>/dev/null && exit 1
printf 'install ok installed'
STUB
cat > "$work/bin/apt-cache" <<STUB
#!/bin/sh
p=\$2
if grep -qx "\$p" "$work/nocandidate" 2>/dev/null; then echo "\$p:"; echo "  Candidate: (none)"
else echo "\$p:"; echo "  Candidate: 1.0-1"; fi
STUB
cat > "$work/bin/apt-get" <<STUB
#!/bin/sh
echo "\$*" >> "$work/apt.log"
STUB
printf '#!/bin/sh\n[ "$1" = -u ] && echo 0 || exec /usr/bin/id "$@"\n' > "$work/bin/id"
chmod +x "$work/bin/"*

problems=0
fail() { echo "FAILED: $1"; [ -f "$work/apt.log" ] && sed 's/^/  apt-get /' "$work/apt.log"; problems=$((problems + 1)); }
run() {  # missing packages, packages without a candidate
  rm -f "$work/apt.log"
  printf '%s\n' $1 > "$work/missing"
  printf '%s\n' $2 > "$work/nocandidate"
  PATH="$work/bin:$PATH" bash "$script" > "$work/out" 2>&1 || fail "the install step failed: $(cat "$work/out")"
}

run "" ""
[ -f "$work/apt.log" ] && fail "apt-get ran although nothing was missing"

run "xauth clang" ""
[ "$(grep -c . "$work/apt.log")" = 1 ] || fail "with both in the lists, apt-get should run once, to install"
grep -q 'update' "$work/apt.log" && fail "the lists were refreshed although both missing packages had a candidate"
grep -qE '^install .*--no-upgrade.* xauth clang$' "$work/apt.log" || fail "apt-get install was not asked for exactly xauth and clang without upgrades"

run "xauth" "xauth"
[ "$(head -n 1 "$work/apt.log")" = "update -qq" ] || fail "a missing package with no candidate should refresh the lists first"
grep -qE '^install .* xauth$' "$work/apt.log" || fail "xauth was not installed after the refresh"

grep -qE '(^| )(upgrade|dist-upgrade|full-upgrade)( |$)' "$work/apt.log" && fail "apt-get was asked to upgrade"
[ "$problems" -eq 0 ] || exit 1
echo "install step: all checks passed"
