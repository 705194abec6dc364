#!/usr/bin/env bash
# Builds and runs every benchmark (Release build in build-bench/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKELMORA_BUILD_TESTS=OFF
cmake --build build-bench -j"$(nproc 2>/dev/null || echo 2)" --target engine_bench render_bench
for b in build-bench/bench/engine_bench build-bench/bench/render_bench; do "$b"; done
