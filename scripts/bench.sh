#!/usr/bin/env bash
# Builds and runs every benchmark (Release build in build-bench/, which also
# makes the playthroughs and the GL runner: build/ is left as the tests made
# it); the blocks it prints end with every bar figure, each beside its
# baseline, then how the software renderer's cost grows.
#   scripts/bench.sh [--base DIR]
# --base DIR: a baseline checkout (2bb5e20, or today's main, in its own
# worktree); its own packages are installed by its own scripts/install-deps.sh,
# its benchmarks are built in DIR/build-bench (with a copy of this checkout's
# moment_frame_bench added, bench/baseline_targets.cmake), every bar is
# printed with its figure beneath it, and the software renderer's frames of
# both builds are timed in turns and printed side by side. A benchmark the
# baseline cannot build is named in one line, and its comparisons left out.
# Pin it for figures that compare (taskset -c 4-9 scripts/bench.sh ...):
# the load average is printed beside each block.
set -euo pipefail
cd "$(dirname "$0")/.."
base=
while [ $# -gt 0 ]; do
  case "$1" in
    --base) base=$(realpath "$2"); shift 2 ;;
    *) echo "usage: scripts/bench.sh [--base DIR]" >&2; exit 2 ;;
  esac
done
jobs=${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}
load() { echo "(load $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc --all) cores; this run on $(nproc) of them)"; }
bash scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKELMORA_BUILD_TESTS=ON >/dev/null
cmake --build build-bench -j"$jobs" --target engine_bench render_bench screens_bench bars_bench moment_frame_bench \
  moment_floor busiest_moment write_playthroughs kelmora-sim-gles2 kelmora_assets >/dev/null
mkdir -p build-bench/playthroughs && build-bench/write_playthroughs build-bench/playthroughs >/dev/null

# The baseline's benchmarks; what it cannot build is said once.
base_has() { [ -n "$base" ] && [ -x "$base/build-bench/bench/$1" ]; }
base_gles2=
if [ -n "$base" ]; then
  bash "$base/scripts/install-deps.sh"
  # The moment bench goes into the baseline's build from a copy kept in that
  # build folder, so the baseline's cache never points into this checkout.
  mkdir -p "$base/build-bench/beside"
  cp -p bench/baseline_targets.cmake bench/moment_frame_bench.cpp "$base/build-bench/beside/"
  if ! cmake -S "$base" -B "$base/build-bench" -DCMAKE_BUILD_TYPE=Release -DKELMORA_BUILD_TESTS=OFF \
       -DCMAKE_PROJECT_INCLUDE="$base/build-bench/beside/baseline_targets.cmake" >"$base/build-bench/configure.log" 2>&1; then
    echo "baseline $(git -C "$base" rev-parse --short HEAD) cannot be configured here: $(grep -m1 -i error "$base/build-bench/configure.log")"
  fi
  for t in screens_bench bars_bench moment_frame_bench kelmora-sim-gles2; do
    if ! cmake --build "$base/build-bench" -j"$jobs" --target "$t" >"$base/build-bench/$t.log" 2>&1; then
      echo "baseline $(git -C "$base" rev-parse --short HEAD) cannot build $t: $(grep -m1 -E 'error|Error' "$base/build-bench/$t.log")"
    fi
  done
  for g in "$base/build-bench/kelmora-sim-gles2" "$base/build-bench/tools/gles2/kelmora-sim-gles2"; do
    [ -x "$g" ] && base_gles2=$g && break
  done
  source scripts/lib/bench-beside.sh
fi

echo "benchmarks $(load)"
for b in engine_bench render_bench screens_bench; do build-bench/bench/$b; done
echo
echo "bars $(load); timed on one core"
if ! base_has bars_bench; then
  build-bench/bench/bars_bench
else
  bars_beside build-bench/bench/bars_bench "$base/build-bench/bench/bars_bench"
fi
if base_has screens_bench; then
  echo
  bench_beside build-bench/bench/screens_bench "$base/build-bench/bench/screens_bench" 5
fi

# The costliest frame of each real playthrough (the software renderer at the
# window's size, format and path), among the frames the baseline shows alike
# (as many particles alive) when there is one.
echo
echo "moments $(load)"
declare -A moment
for name in face eye lips; do
  script=build-bench/playthroughs/$name.script scene=$(cat "build-bench/playthroughs/$name.scene")
  moment[$name]=$(mktemp)
  counts=
  if base_has moment_frame_bench; then
    counts=$(mktemp)
    "$base/build-bench/bench/moment_frame_bench" --counts "$script" "$scene" >"$counts"
  fi
  build-bench/bench/busiest_moment --costliest "$script" "$scene" ${counts:+"$counts"} >"${moment[$name]}" 2>"${moment[$name]}.said"
  echo "$name playthrough: $(cat "${moment[$name]}.said")"
  if base_has moment_frame_bench; then
    bar=-
    [ "$name" = face ] && bar=0.60
    moment_beside build-bench/bench/moment_frame_bench "$base/build-bench/bench/moment_frame_bench" "${moment[$name]}" \
      "$scene" "costliest $name playthrough frame" "$bar" 9
  else
    echo "  $(build-bench/bench/moment_frame_bench "${moment[$name]}" "$scene" 15 10)"
  fi
  rm -f "$counts" "${moment[$name]}.said"
done

# The floor: the costliest face frame against exactly its pixels' work.
face_scene=$(cat build-bench/playthroughs/face.scene)
floor=$(build-bench/bench/moment_floor floor "${moment[face]}" "$face_scene")
base_ms=
if base_has moment_frame_bench; then
  base_ms=$("$base/build-bench/bench/moment_frame_bench" "${moment[face]}" "$face_scene" 15 10 | sed 's/.*ms=//')
fi
awk -v line="$floor" -v b="$base_ms" 'BEGIN {
  n = split(line, kv, " "); for (i = 1; i <= n; ++i) { split(kv[i], p, "="); f[p[1]] = p[2] }
  printf "floor  costliest face frame %.3f ms against the exact cache-warm floor %.3f ms (vectorised blend of the %d pixels that need one, memcpy of the %d opaque ones, %d transparent ones skipped; buffers of one window; timed in turns): ratio %.2f (median of turns), bar 2.0  %s\n",
    f["frame_ms"], f["floor_ms"], f["blend"], f["copy"], f["skip"], f["ratio"], f["ratio"] <= 2.0 ? "ok" : "OVER THE BAR"
  if (b != "") printf "         the baseline draws it in %.3f ms: %.2f x the same floor\n", b, b / f["floor_ms"]
  printf "         beside it, the old floor: all %d pixels of the quads boxes blended, %.3f ms; their memory traffic at memcpy bandwidth (%.1f GiB/s, out of cache) %.3f ms\n",
    f["box_pixels"], f["box_blend_ms"], f["gib_s"], f["bandwidth_ms"] }'

if [ -n "$base" ] && [ -n "$base_gles2" ]; then
  gl_calls_beside build-bench/kelmora-sim-gles2 "$base_gles2" "${moment[face]}" build-bench/pack
fi

echo
echo "how cost grows $(load)"
build-bench/bench/moment_floor sizes "${moment[face]}" "$face_scene" |
  awk '{ printf "  costliest face frame at %s\n", $0 }'
build-bench/bench/moment_floor particles | awk '{ printf "  face stress scene, %s\n", $0 }'
for name in face eye lips; do rm -f "${moment[$name]}"; done
