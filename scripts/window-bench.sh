#!/usr/bin/env bash
# What the desktop window costs while a child plays in it: the game runs on a
# virtual X display, the face surgery is played with the mouse (xdotool) from
# the playthrough the end-to-end tests use, and the CPU its process used
# during the play, its peak memory and the log's renderer line are printed;
# then the same for the selection screen and the title screen left alone.
#   scripts/window-bench.sh [--game BINARY] [--base BINARY] [--shot FILE.png] [--repeat N] [-- GAME ARGUMENTS...]
# --game measures another build of the window (an older revision, say);
# --base measures a second build in the same run (today's main, built in its
# own worktree) and prints its figure beside each one; the arguments after
# -- go to both (--renderer software, ...); --repeat measures the title N
# times (3), each run of the game beside one of the baseline, and prints
# every figure and their median. Pin it for figures that compare:
# taskset -c 4-9 scripts/window-bench.sh --base ../base/build/kelmora
set -euo pipefail
cd "$(dirname "$0")/.."
# Its own build folder: build/ keeps the build type the tests gave it.
out=build-window
game=$out/kelmora base= shot= game_args=() repeat=3
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --base) base=$2; shift 2 ;;
    --shot) shot=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --) shift; game_args=("$@"); break ;;
    *) echo "usage: scripts/window-bench.sh [--game BINARY] [--base BINARY] [--shot FILE.png] [--repeat N] [-- GAME ARGUMENTS...]" >&2; exit 2 ;;
  esac
done
bash scripts/install-deps.sh
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j"${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target kelmora write_playthroughs kelmora_assets >/dev/null
mkdir -p "$out/playthroughs" && "$out/write_playthroughs" "$out/playthroughs"
[ -x "$game" ] || { echo "window-bench: no game binary at $game" >&2; exit 2; }
[ -z "$base" ] || [ -x "$base" ] || { echo "window-bench: no baseline binary at $base" >&2; exit 2; }

tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "window-bench: Xvfb did not start: $(cat "$tmp/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -1 "$tmp/display")" SDL_AUDIODRIVER=dummy
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # user + system
now() { date +%s.%N; }
percent() { awk -v t="$1" -v hz="$ticks" -v s="$2" 'BEGIN { printf "%.1f", 100 * t / hz / s }'; }
peak_mib() { awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# Starts BINARY on SCENE for SECONDS and waits for its window; sets pid and wid.
launch() {
  "$1" --scene "$2" --seed 1 --quit-after "$3" "${game_args[@]}" 2>"$tmp/game.log" &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -1) ||
    { echo "window-bench: the game's window never appeared: $(cat "$tmp/game.log")" >&2; exit 1; }
}

# Plays a runner script with the mouse: design points (768 x 1024, y up) are
# mapped onto the window; a new touch lifts the button first, as a mouse must.
play() {
  local size w h held=0 cmd x y px py
  size=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ { print $2 }')
  w=${size%x*} h=${size#*x}
  while read -r cmd x y; do
    case "$cmd" in
      wait) sleep "$x"; continue ;;
      frames) sleep "$(awk -v n="$x" 'BEGIN { print n / 60 }')"; continue ;;
      down | move | up) ;;
      *) continue ;;
    esac
    px=$(awk -v v="$x" -v w="$w" 'BEGIN { printf "%d", v * w / 768 }')
    py=$(awk -v v="$y" -v h="$h" 'BEGIN { printf "%d", (1024 - v) * h / 1024 }')
    case "$cmd" in
      down) [ "$held" = 1 ] && xdotool mouseup 1
            xdotool mousemove --window "$wid" "$px" "$py" mousedown 1; held=1 ;;
      move) xdotool mousemove --window "$wid" "$px" "$py" ;;
      up) xdotool mousemove --window "$wid" "$px" "$py" mouseup 1; held=0 ;;
    esac
  done <"$1"
  [ "$held" = 1 ] && xdotool mouseup 1
  return 0
}

script=$out/playthroughs/face.script
length=$(awk '$1 == "wait" { s += $2 } $1 == "frames" { s += $2 / 60 } END { print s }' "$script")

# Plays the face surgery in BINARY; sets figure (CPU % of a core), peak,
# xfigure (Xvfb's CPU), seconds and line (the renderer line).
measure_play() {
  launch "$1" Face_SurgeryView "$(awk -v s="$length" 'BEGIN { print s + 5 }')"
  local c0 x0 t0 c1 x1 t1
  c0=$(cpu_ticks "$pid") x0=$(cpu_ticks "$xvfb") t0=$(now)
  play "$script"
  c1=$(cpu_ticks "$pid") x1=$(cpu_ticks "$xvfb") t1=$(now)
  peak=$(peak_mib "$pid")
  [ -n "$shot" ] && [ "$1" = "$game" ] &&
    ffmpeg -loglevel error -y -f x11grab -video_size 800x1000 -i "$DISPLAY" -frames:v 1 "$shot"
  wait "$pid" || true
  seconds=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  figure=$(percent $((c1 - c0)) "$seconds") xfigure=$(percent $((x1 - x0)) "$seconds")
  line=$(grep -m1 '\[video\] renderer:' "$tmp/game.log" || echo "(no renderer line in the log)")
}

# BINARY on SCENE with nobody touching it: 2 s to settle, then 8 s measured;
# sets figure, peak and seconds.
measure_still() {
  launch "$1" "$2" 12
  sleep 2
  local c0 t0 c1 t1
  c0=$(cpu_ticks "$pid") t0=$(now)
  sleep 8
  c1=$(cpu_ticks "$pid") t1=$(now)
  peak=$(peak_mib "$pid")
  wait "$pid" || true
  seconds=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  figure=$(percent $((c1 - c0)) "$seconds")
}

# The baseline's figure for the same measurement (FUNCTION ARGS run on it),
# printed after the line's own; nothing without a baseline. Run in $(...).
beside() {
  [ -n "$base" ] || return 0
  "$1" "$base" "${@:2}"
  printf ' | today %s %% of a core, peak RSS %s MiB' "$figure" "$peak"
}

# Start-up: exec to the first present, read by a preloaded SDL_RenderPresent
# (bench/first_present.c) so that any build is measured alike; the median of
# seven starts on the title screen. Sets figure.
preload="$tmp/first_present.so"
cc -O2 -shared -fPIC -o "$preload" bench/first_present.c -ldl
measure_startup() {
  local i samples=()
  for i in 1 2 3 4 5 6 7; do
    samples+=("$(KELMORA_LAUNCHED_AT=$(date +%s%N) LD_PRELOAD="$preload" "$1" --scene Main_Screen --seed 1 \
      --quit-after 0.3 "${game_args[@]}" 2>&1 | awk '/^first-present-ms/ { print $2 }')")
  done
  figure=$(printf '%s\n' "${samples[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  peak=-
}

echo "window  $game ${game_args[*]}${base:+ (beside it: $base)}"
measure_startup "$game"
today=
[ -n "$base" ] && today=$(measure_startup "$base"; echo " | today $figure ms")
echo "window  start-up: exec to the first present $figure ms (median of 7; bar 150 ms)$today"
measure_play "$game"
echo "window  log: $line"
extra=$(beside measure_play)
echo "window  face surgery played for $(printf %.1f "$seconds") s: game $figure % of a core," \
     "peak RSS $peak MiB; Xvfb $xfigure % (pinned to $(nproc) of $(nproc --all) cores)$extra"

measure_still "$game" Level_Screen
extra=$(beside measure_still Level_Screen)
echo "window  selection screen left alone for $(printf %.1f "$seconds") s: game $figure % of a core (bar < 1 %)," \
     "peak RSS $peak MiB$extra"

# The title's figure is a few dozen 10 ms ticks: measured $repeat times, each
# beside the baseline's run in turn, so that both meet the same load.
figures=() base_figures=()
for _ in $(seq "$repeat"); do
  measure_still "$game" Main_Screen
  figures+=("$figure") title_peak=$peak title_seconds=$seconds
  if [ -n "$base" ]; then
    measure_still "$base" Main_Screen
    base_figures+=("$figure") base_peak=$peak
  fi
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
extra=
[ -n "$base" ] && extra=" | today $(median "${base_figures[@]}") % of a core (${base_figures[*]}), peak RSS $base_peak MiB"
echo "window  title left alone for $(printf %.1f "$title_seconds") s: game $(median "${figures[@]}") % of a core" \
     "(median of $repeat: ${figures[*]}), peak RSS $title_peak MiB$extra"
