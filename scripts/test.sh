#!/usr/bin/env bash
# The whole test suite: installs what is missing, generates the asset pack,
# builds, and runs every test; then the same tests again built with clang
# under AddressSanitizer and UndefinedBehaviorSanitizer, the monkey, and a
# short fuzzing run. Every stage runs even when an earlier one fails; the
# last line sums them all: "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stages.sh
bash scripts/install-deps.sh || { echo "installing the build's packages failed"; echo "0 passed, 1 failed"; exit 1; }

run_stage bash scripts/ctest-stage.sh CTest build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMORA_WERROR=ON
# The Android host's Java under Maven, against the native library built for this machine (uses the pack above).
run_stage bash scripts/android-stage.sh

if [ "${KELMORA_SKIP_SANITIZERS:-0}" != "1" ]; then
  # The pack is shared with the first build, so the sanitizer build does
  # not generate it again. The sweep (asset_*) is left to the first build.
  run_stage bash scripts/ctest-stage.sh "sanitizer CTest" build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKELMORA_SANITIZE=ON -DKELMORA_WERROR=ON \
    -DKELMORA_BUILD_BENCH=OFF -DKELMORA_NO_ASSETS=ON -DKELMORA_PACK_DIR="$PWD/build/pack" \
    -- -E '^asset_'
  # The monkey keeps one core busy for minutes: with two or more, the fuzzing
  # (one core a target) runs beside it instead of after it.
  if [ "${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 1)}" -ge 2 ]; then
    run_stage_beside bash scripts/monkey.sh build-asan "${KELMORA_MONKEY_EVENTS:-100000}" "$PWD/build/pack"
  else
    run_stage bash scripts/monkey.sh build-asan "${KELMORA_MONKEY_EVENTS:-100000}" "$PWD/build/pack"
  fi
fi

if [ "${KELMORA_SKIP_FUZZ:-0}" != "1" ]; then
  run_stage bash scripts/fuzz.sh "${KELMORA_FUZZ_SECONDS:-15}"
fi
# The browser tests keep their time limits on cores of their own.
finish_stages_beside

if [ "${KELMORA_SKIP_WEB:-0}" != "1" ]; then
  # The browser build and its tests in Chromium (uses the native build above).
  run_stage bash scripts/test-web.sh
fi

finish_stages
