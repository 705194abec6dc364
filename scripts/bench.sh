#!/usr/bin/env bash
# Builds and runs every benchmark (Release build in build-bench/); the last
# block it prints holds every bar figure, each beside its baseline.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKELMORA_BUILD_TESTS=OFF
cmake --build build-bench -j"${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target engine_bench render_bench screens_bench bars_bench
for b in engine_bench render_bench screens_bench; do build-bench/bench/$b; done
echo
echo "bars ($(nproc --all) cores, $(nproc) of them for this run; timed on one)"
build-bench/bench/bars_bench
