#!/usr/bin/env bash
# The browser build's figures (bench/web_bench.mjs): download size, time to
# the first title frame in headless Chromium, and the busiest frame in the
# browser against the native software renderer, in one run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target kelmora-sim write_playthroughs busy_frame_bench kelmora_assets
KELMORA_PACK_DIR="$root/build/pack" bash scripts/web.sh >/dev/null
mkdir -p build/playthroughs && build/write_playthroughs build/playthroughs
NODE_PATH="$root/tests/web/node_modules" node bench/web_bench.mjs
