#!/usr/bin/env bash
# Fuzzes the particle-description reader, the image decoder and the sticker book's reader with
# libFuzzer (clang), seeded with the asset pack's own files and the test
# fixtures (among them values far out of range). Ends with
# "fuzz: N passed, N failed", one count per target.
# usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 20)
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
pack=${KELMORA_PACK_DIR:-$PWD/build/pack}
if ! cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
       -DKELMORA_FUZZ=ON -DKELMORA_NO_ASSETS=ON -DKELMORA_BUILD_BENCH=OFF -DKELMORA_BUILD_TESTS=ON > /dev/null ||
   ! cmake --build build-fuzz -j"${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target fuzz_particles fuzz_image fuzz_sticker_book; then
  echo "fuzz: the fuzz targets did not build"
  echo "fuzz: 0 passed, 1 failed"
  exit 1
fi

passed=0 failed=0
run() {  # target, file pattern
  local target=$1 pattern=$2 corpus=build-fuzz/corpus-$1
  mkdir -p "$corpus"
  find "$pack" tests/fixtures -maxdepth 1 -name "$pattern" -exec cp {} "$corpus"/ \; 2>/dev/null || true
  echo "fuzzing $target for ${seconds}s ($(ls "$corpus" | wc -l) seed files)"
  # -rss_limit_mb and -malloc_limit_mb make any unbounded allocation a failure.
  if ASAN_OPTIONS=detect_leaks=1 build-fuzz/tests/fuzz/$target "$corpus" -max_total_time="$seconds" \
       -rss_limit_mb=1024 -malloc_limit_mb=512 -timeout=10 -print_final_stats=1 > "build-fuzz/$target.log" 2>&1; then
    passed=$((passed + 1))
    tail -n 12 "build-fuzz/$target.log"
  else
    failed=$((failed + 1))
    tail -n 40 "build-fuzz/$target.log"
    echo "fuzz: $target found a problem (build-fuzz/$target.log)"
  fi
}
run fuzz_particles '*.plist'
run fuzz_image '*.png'
run fuzz_sticker_book '*.stickers'
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
