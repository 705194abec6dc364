#!/usr/bin/env bash
# The browser stage of the test suite: builds the web version and runs the
# browser tests (tests/web/*.test.mjs) in Debian's Chromium. Ends with the
# line "browser: N passed, N failed" and fails if anything did.
# It compares with the native runner, so it uses the native build in build/
# (scripts/test.sh makes it first; alone, this script builds what it needs).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
fail_stage() {
  echo "$1" >&2
  echo "browser: 0 passed, 1 failed"
  exit 1
}

if [ ! -x build/kelmora-sim ] || [ ! -x build/write_playthroughs ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || fail_stage "native configure failed"
  cmake --build build -j"${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target kelmora-sim write_playthroughs kelmora_assets ||
    fail_stage "native build of the runner failed"
fi
KELMORA_PACK_DIR="$root/build/pack" bash scripts/web.sh || fail_stage "the web build failed"

# One commit, one site: the code linked and the site made again from the
# same objects must give the same bytes (players keep what they have).
site_sums() { (cd "$root/build-web" && find site test-site -type f -print0 | sort -z | xargs -0 sha256sum); }
first=$(site_sums)
rm -rf build-web/site build-web/test-site build-web/web-code/kelmora.* build-web/web-code-test/kelmora.*
KELMORA_PACK_DIR="$root/build/pack" bash scripts/web.sh >/dev/null || fail_stage "the second web build failed"
if [ "$(site_sums)" = "$first" ]; then
  same_site=pass
  echo "ok - a second build of the same commit gives a byte-identical site"
else
  same_site=fail
  echo "not ok - a second build of the same commit gives a different site:"
  diff <(echo "$first") <(site_sums) | head -20
fi

# The surgery playthroughs as scripts, for the trace comparison, and made
# again on each screen shape the tests play on (a tall screen moves the tray).
mkdir -p build/playthroughs
build/write_playthroughs build/playthroughs || fail_stage "the playthrough scripts could not be made"
for shape in 360x800 390x844 412x915 820x1180 1024x768; do
  mkdir -p "build/playthroughs/$shape"
  build/write_playthroughs "build/playthroughs/$shape" "${shape%x*}" "${shape#*x}" ||
    fail_stage "the playthrough scripts for $shape could not be made"
done

log=$(mktemp)
# A test that hangs (a page that stopped answering) fails after five minutes
# instead of holding the whole stage; the longest passing test takes about 25 s.
(cd tests/web && KELMORA_SIM="$root/build/kelmora-sim" KELMORA_PLAYTHROUGHS="$root/build/playthroughs" \
   node --test --test-concurrency=2 --test-timeout=300000 --test-reporter=tap ./*.test.mjs) | tee "$log"
passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log" | tail -1)
failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log" | tail -1)
rm -f "$log"
if [ -z "$passed" ] || [ -z "$failed" ]; then fail_stage "the browser tests did not report a result"; fi
if [ "$same_site" = pass ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
echo "browser: $passed passed, $failed failed"
[ "$failed" = 0 ] && [ "$passed" -gt 0 ]
