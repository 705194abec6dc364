# Sourced by scripts/bench.sh: the software renderer's bars, this build beside
# a baseline build (today's main in its own worktree) in the same run. Both
# binaries' screens_bench draw the same frames at the window's size; their
# runs take turns, and the median CPU time of each is compared, so that a
# busy machine slows both alike.
#   bench_beside NEW_SCREENS_BENCH BASE_SCREENS_BENCH [ROUNDS]

# The CPU milliseconds of one drawn frame of each named benchmark, as
# "name ms" lines.
draw_times() {
  local out
  out=$(mktemp)
  "$1" --benchmark_filter='^Draw/(Main_Screen|Face_SurgeryView)$' --benchmark_out="$out" \
    --benchmark_out_format=csv >/dev/null 2>&1
  awk -F, 'NR > 1 && $1 ~ /Draw/ { gsub(/"/, "", $1); print $1, $4 }' "$out"
  rm -f "$out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

bench_beside() {
  local new=$1 base=$2 rounds=${3:-5} samples i
  samples=$(mktemp)
  for i in $(seq "$rounds"); do
    draw_times "$new" | sed 's/^/new /' >>"$samples"
    draw_times "$base" | sed 's/^/base /' >>"$samples"
  done
  local title_new title_base face_new face_base
  title_new=$(awk '$1 == "new" && $2 == "Draw/Main_Screen" { print $3 }' "$samples" | median)
  title_base=$(awk '$1 == "base" && $2 == "Draw/Main_Screen" { print $3 }' "$samples" | median)
  face_new=$(awk '$1 == "new" && $2 == "Draw/Face_SurgeryView" { print $3 }' "$samples" | median)
  face_base=$(awk '$1 == "base" && $2 == "Draw/Face_SurgeryView" { print $3 }' "$samples" | median)
  rm -f "$samples"
  # The title's bar is 0.6 ms where today's build took 1.60 ms: 0.375 of today's.
  awk -v n="$title_new" -v b="$title_base" 'BEGIN {
    r = n / b
    printf "beside today  title frame %.3f ms, today %.3f ms (CPU, median of turns); ratio %.2f, bar 0.375 (0.6 ms of 1.60)  %s\n", n, b, r, r <= 0.375 ? "ok" : "OVER THE BAR" }'
  awk -v n="$face_new" -v b="$face_base" 'BEGIN {
    r = n / b
    printf "beside today  face screen with every effect alive %.3f ms, today %.3f ms; ratio %.2f, bar 0.60  %s\n", n, b, r, r <= 0.6 ? "ok" : "OVER THE BAR" }'
}

# OpenGL ES 2 calls per draw on the busiest face frame, counted by a
# preloaded shim (made by bench/gl_call_count.py: every entry point of the
# GLES2 header, uploads, framebuffers and shaders included) in each build's kelmora-sim-gles2:
# the face playthrough cut off at its frame with the most particles alive
# (MOMENT_SCRIPT, from bench/busiest_moment.cpp), then two shots of it (the
# second one's frame makes no textures: the steady cost).
#   gl_calls_beside NEW_SIM_GLES2 BASE_SIM_GLES2 MOMENT_SCRIPT PACK_DIR
gl_calls_beside() {
  local work script
  work=$(mktemp -d)
  python3 bench/gl_call_count.py >"$work/count.c"
  cc -O2 -shared -fPIC -o "$work/count.so" "$work/count.c" -ldl
  script="$work/busy.script"
  { cat "$3"; printf 'shot %s/a.png\nframes 1\nshot %s/b.png\n' "$work" "$work"; } >"$script"
  count() {
    LD_PRELOAD="$work/count.so" "$1" --scene Face_SurgeryView --assets "$2" --script "$script" 2>&1 >/dev/null |
      awk '/^gl-frame-calls/ { c = $2; d = $4 } END { print c, d }'
  }
  local new base
  new=$(count "$1" "$4") base=$(count "$2" "$4")
  rm -rf "$work"
  awk -v n="$new" -v b="$base" 'BEGIN {
    split(n, a, " "); split(b, c, " ")
    pn = a[1] / a[2]; pb = c[1] / c[2]; r = pn / pb
    printf "beside today  GL calls on the busiest face frame: %d for %d draws (%.1f a draw), today %d for %d (%.1f a draw); ratio %.2f, bar 0.50  %s\n", a[1], a[2], pn, c[1], c[2], pb, r, r <= 0.5 ? "ok" : "OVER THE BAR" }'
}

# The software renderer's frame at one moment of a runner script, in both
# builds' moment_frame_bench (the same program, bench/moment_frame_bench.cpp,
# built in each): the runs take turns, ROUNDS of each; the ratio is the
# median of the rounds' ratios (what slows one run of a round on a shared
# machine mostly slows its partner too). The particles alive are printed
# for both; with a BAR, a different count (not the same moment) fails it.
#   moment_beside NEW_MOMENT_BENCH BASE_MOMENT_BENCH MOMENT_SCRIPT SCENE LABEL BAR|- [ROUNDS]
moment_beside() {
  local new=$1 base=$2 script=$3 scene=$4 label=$5 bar=$6 rounds=${7:-7} samples i
  samples=$(mktemp)
  for i in $(seq "$rounds"); do
    "$new" "$script" "$scene" 15 10 | sed 's/^/new /' >>"$samples"
    "$base" "$script" "$scene" 15 10 | sed 's/^/base /' >>"$samples"
  done
  field() { awk -v who="$1" -v key="$2" '$1 == who { for (i = 2; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == key) print kv[2] } }' "$samples"; }
  local ms_new ms_base ratio p_new p_base q_new q_base
  ms_new=$(field new ms | median) ms_base=$(field base ms | median)
  ratio=$(paste <(field new ms) <(field base ms) | awk '{ print $1 / $2 }' | median)
  p_new=$(field new particles | sort -u | paste -sd/) p_base=$(field base particles | sort -u | paste -sd/)
  q_new=$(field new quads | sort -u | paste -sd/) q_base=$(field base quads | sort -u | paste -sd/)
  rm -f "$samples"
  awk -v n="$ms_new" -v b="$ms_base" -v ratio="$ratio" -v pn="$p_new" -v pb="$p_base" -v qn="$q_new" -v qb="$q_base" -v r="$rounds" \
    -v label="$label" -v bar="$bar" 'BEGIN {
    same = (pn == pb) && (pn !~ /\//)
    moment = same ? sprintf("%s particles alive in both", pn) : sprintf("%s particles alive here, %s today", pn, pb)
    verdict = bar == "-" ? "(no bar)" : sprintf("bar %.2f  %s", bar, same && ratio + 0 <= bar + 0 ? "ok" : (same ? "OVER THE BAR" : "NOT THE SAME MOMENT"))
    printf "beside today  %s %.3f ms, today %.3f ms (%s; %s / %s quads; 576 x 768, medians of %d turns); ratio %.3f (median of turns), %s\n", label, n, b, moment, qn, qb, r, ratio, verdict }'
}

# Each section of bars_bench in this build, then the same section in the
# baseline build, one after the other, today's lines indented beneath
# (a section the baseline does not have says so).
#   bars_beside NEW_BARS_BENCH BASE_BARS_BENCH
bars_beside() {
  local new=$1 base=$2 section today
  for section in memory particles floor frame transitions runner; do
    "$new" "$section"
    today=$("$base" "$section")
    if [ -n "$today" ]; then
      printf '%s\n' "$today" | sed 's/^/  today: /'
    else
      echo "  today: no $section bar in today's build"
    fi
  done
}
