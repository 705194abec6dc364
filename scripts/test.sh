#!/usr/bin/env bash
# The whole test suite: installs what is missing, generates the asset pack,
# builds, and runs every test; then the same tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

if [ "${KELMORA_SKIP_SANITIZERS:-0}" != "1" ]; then
  # The pack is shared with the first build, so the sanitizer build does
  # not generate it again.
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKELMORA_SANITIZE=ON -DKELMORA_BUILD_BENCH=OFF \
        -DKELMORA_NO_ASSETS=ON -DKELMORA_PACK_DIR="$PWD/build/pack"
  cmake --build build-asan -j"$jobs"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$jobs" -E '^asset_')
  # The monkey: seeded random events across every screen, under the sanitizers.
  ASAN_OPTIONS=detect_leaks=1 build-asan/kelmora-sim --monkey "${KELMORA_MONKEY_EVENTS:-100000}" --seed 1 \
    --assets "$PWD/build/pack"
fi

if [ "${KELMORA_SKIP_FUZZ:-0}" != "1" ]; then
  # A short fuzzing run of the particle reader and the image decoder.
  bash scripts/fuzz.sh "${KELMORA_FUZZ_SECONDS:-15}"
fi

if [ "${KELMORA_SKIP_WEB:-0}" != "1" ]; then
  # The browser build and its tests in Chromium (uses the native build above).
  bash scripts/test-web.sh
fi
