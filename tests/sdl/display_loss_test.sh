#!/usr/bin/env bash
# The game in a window on a virtual X display that is then killed, as at
# logout: the game must end within a few seconds, every time, leaving no
# process behind. The teardown race this guards against lost only about
# half of the time, so it is tried several times.
# usage: display_loss_test.sh GAME [TRIES]
set -u
game=$1
tries=${2:-10}
failures=0
free_display() {
  local d
  for d in $(seq 200 400); do
    [ -e /tmp/.X11-unix/X$d ] || [ -e /tmp/.X$d-lock ] || { echo "$d"; return; }
  done
  return 1
}
for try in $(seq "$tries"); do
  d=$(free_display) || { echo "no free display number"; exit 1; }
  Xvfb ":$d" -screen 0 800x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.05; done
  log=$(mktemp)
  # A session of its own, so that everything it started can be found after.
  DISPLAY=":$d" SDL_AUDIODRIVER=dummy setsid "$game" --seed 1 >"$log" 2>&1 &
  pid=$!
  # Wait until it draws, then take the display away.
  for _ in $(seq 200); do grep -q '^\[video\] renderer:' "$log" && break; sleep 0.05; done
  sleep 1.5
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null
  ended=no
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || { ended=yes; break; }; sleep 0.1; done
  left=$(pgrep -s "$pid" 2>/dev/null | tr '\n' ' ')
  if [ "$ended" = no ] || [ -n "$left" ]; then
    echo "try $try: still running 5 s after the display went away (processes: ${left:-$pid})"
    sed 's/^/  | /' "$log"
    failures=$((failures + 1))
    kill -9 "$pid" $left 2>/dev/null
  else
    echo "try $try: ended: $(tail -1 "$log")"
  fi
  wait "$pid" 2>/dev/null
  rm -f "$log"
done
echo "$failures of $tries tries left the game running"
[ "$failures" = 0 ]
