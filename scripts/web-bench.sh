#!/usr/bin/env bash
# The browser build's figures (bench/web_bench.mjs), each beside a baseline
# build's from the same run: this build's sites, the baseline's site built
# from its own sources (the commit KELMORA_BASELINE_COMMIT, default the last
# one before the current loading design, unpacked with git archive into
# build-webbench/web-baseline), and the native busy-frame bench (built in
# that folder of its own, so that build/ keeps the build type it has).
#   KELMORA_BASELINE_SITE=DIR  use an already built baseline site instead
#   KELMORA_BENCH_RUNS=N       cold visits per build and server (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}
native=build-webbench
cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$native" -j"$jobs" --target kelmora-sim write_playthroughs busy_frame_bench kelmora_assets
KELMORA_PACK_DIR="$root/$native/pack" bash scripts/web.sh >/dev/null
mkdir -p "$native/playthroughs" && "$native/write_playthroughs" "$native/playthroughs"

baseline=${KELMORA_BASELINE_SITE:-}
if [ -z "$baseline" ]; then
  commit=${KELMORA_BASELINE_COMMIT:-2c44539}
  src=$native/web-baseline/src
  if [ ! -f $native/web-baseline/commit ] || [ "$(cat $native/web-baseline/commit)" != "$commit" ]; then
    rm -rf $native/web-baseline && mkdir -p "$src"
    git archive "$commit" | tar -x -C "$src"
    echo "$commit" >$native/web-baseline/commit
  fi
  (cd "$src" && KELMORA_PACK_DIR="$root/$native/pack" KELMORA_WEB_BUILD="$root/$native/web-baseline/build-web" \
     bash scripts/web.sh >/dev/null)
  baseline="$root/$native/web-baseline/build-web/site"
fi
NODE_PATH="$root/tests/web/node_modules" KELMORA_BASELINE_SITE="$(realpath "$baseline")" \
  KELMORA_PLAYTHROUGHS="$root/$native/playthroughs" KELMORA_BUSY_BENCH="$root/$native/bench/busy_frame_bench" \
  node bench/web_bench.mjs
