#!/usr/bin/env bash
# The browser build's figures (bench/web_bench.mjs), each beside a baseline
# build's from the same run: this build's sites, the baseline's site built
# from its own sources (the commit KELMORA_BASELINE_COMMIT, default the last
# one before the current loading design, unpacked with git archive into
# build/web-baseline), and the native busy-frame bench.
#   KELMORA_BASELINE_SITE=DIR  use an already built baseline site instead
#   KELMORA_BENCH_RUNS=N       cold visits per build and server (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target kelmora-sim write_playthroughs busy_frame_bench kelmora_assets
KELMORA_PACK_DIR="$root/build/pack" bash scripts/web.sh >/dev/null
mkdir -p build/playthroughs && build/write_playthroughs build/playthroughs

baseline=${KELMORA_BASELINE_SITE:-}
if [ -z "$baseline" ]; then
  commit=${KELMORA_BASELINE_COMMIT:-2c44539}
  src=build/web-baseline/src
  if [ ! -f build/web-baseline/commit ] || [ "$(cat build/web-baseline/commit)" != "$commit" ]; then
    rm -rf build/web-baseline && mkdir -p "$src"
    git archive "$commit" | tar -x -C "$src"
    echo "$commit" >build/web-baseline/commit
  fi
  (cd "$src" && KELMORA_PACK_DIR="$root/build/pack" KELMORA_WEB_BUILD="$root/build/web-baseline/build-web" \
     bash scripts/web.sh >/dev/null)
  baseline="$root/build/web-baseline/build-web/site"
fi
NODE_PATH="$root/tests/web/node_modules" KELMORA_BASELINE_SITE="$(realpath "$baseline")" node bench/web_bench.mjs
