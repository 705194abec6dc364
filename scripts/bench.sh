#!/usr/bin/env bash
# Builds and runs every benchmark (Release build in build-bench/); the last
# block it prints holds every bar figure, each beside its baseline.
#   scripts/bench.sh [--base DIR]
# --base DIR: a baseline checkout (today's main, say, in its own worktree);
# its benchmarks are built in DIR/build-bench (with a copy of this checkout's
# moment_frame_bench added, bench/baseline_targets.cmake), every bar is
# printed with today's figure beneath it, and the software renderer's frames
# of both builds are timed in turns and printed side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
base=
while [ $# -gt 0 ]; do
  case "$1" in
    --base) base=$(realpath "$2"); shift 2 ;;
    *) echo "usage: scripts/bench.sh [--base DIR]" >&2; exit 2 ;;
  esac
done
bash scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKELMORA_BUILD_TESTS=OFF
cmake --build build-bench -j"${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target engine_bench render_bench screens_bench bars_bench moment_frame_bench
if [ -n "$base" ]; then
  # The moment bench goes into the baseline's build from a copy kept in that
  # build folder, so the baseline's cache never points into this checkout.
  mkdir -p "$base/build-bench/beside"
  cp -p bench/baseline_targets.cmake bench/moment_frame_bench.cpp "$base/build-bench/beside/"
  cmake -S "$base" -B "$base/build-bench" -DCMAKE_BUILD_TYPE=Release -DKELMORA_BUILD_TESTS=OFF \
    -DCMAKE_PROJECT_INCLUDE="$base/build-bench/beside/baseline_targets.cmake" >/dev/null
  cmake --build "$base/build-bench" -j"${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}" \
    --target screens_bench bars_bench moment_frame_bench >/dev/null
  source scripts/lib/bench-beside.sh
fi
for b in engine_bench render_bench screens_bench; do build-bench/bench/$b; done
echo
echo "bars ($(nproc --all) cores, $(nproc) of them for this run; timed on one)"
if [ -z "$base" ]; then
  build-bench/bench/bars_bench
else
  bars_beside build-bench/bench/bars_bench "$base/build-bench/bench/bars_bench"
  echo
  bench_beside build-bench/bench/screens_bench "$base/build-bench/bench/screens_bench" 5
  # The GL renderer's calls, in the runners of both builds (build/ as the tests make it).
  cmake -S . -B build >/dev/null
  cmake --build build -j"${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target kelmora-sim-gles2 write_playthroughs busiest_moment kelmora_assets >/dev/null
  cmake -S "$base" -B "$base/build" -DKELMORA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$base/build" -j"${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target kelmora-sim-gles2 >/dev/null
  mkdir -p build/playthroughs && build/write_playthroughs build/playthroughs
  moment=$(mktemp)
  build/bench/busiest_moment build/playthroughs/face.script Face_SurgeryView >"$moment"
  # The software frame at the busiest moment both builds show alike (the bar),
  # then at this build's own busiest, where today's build may show less.
  counts=$(mktemp) shared=$(mktemp)
  "$base/build-bench/bench/moment_frame_bench" --counts build/playthroughs/face.script Face_SurgeryView >"$counts"
  build/bench/busiest_moment build/playthroughs/face.script Face_SurgeryView "$counts" >"$shared"
  moment_beside build-bench/bench/moment_frame_bench "$base/build-bench/bench/moment_frame_bench" "$shared" \
    Face_SurgeryView "busiest face playthrough frame" 0.60 9
  moment_beside build-bench/bench/moment_frame_bench "$base/build-bench/bench/moment_frame_bench" "$moment" \
    Face_SurgeryView "face playthrough frame with the most particles here" - 9
  rm -f "$counts" "$shared"
  gl_calls_beside build/kelmora-sim-gles2 "$base/build/kelmora-sim-gles2" "$moment" build/pack
  rm -f "$moment"
fi
