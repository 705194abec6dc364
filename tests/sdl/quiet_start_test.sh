#!/usr/bin/env bash
# The game started with no audio driver named, as a player starts it: every
# line it prints is its own log ("[tag] text"), whichever sound libraries
# the machine has and whether or not one of them finds a device. (On a
# machine without sound ALSA printed about ten lines of its own errors
# before the game said it runs silent.)
# usage: quiet_start_test.sh GAME
set -u
game=$1
unset SDL_AUDIODRIVER
out=$(xvfb-run -a -s "-screen 0 800x1000x24" "$game" --quit-after 1 2>&1)
status=$?
echo "$out"
if [ "$status" != 0 ]; then
  echo "not ok - the game exited with $status"
  exit 1
fi
stray=$(echo "$out" | grep -v '^\[[a-z0-9_-]*\] ' || true)
if [ -n "$stray" ]; then
  echo "not ok - lines that are not the game's own log:"
  echo "$stray"
  exit 1
fi
echo "$out" | grep -q '^\[audio\] ' || echo "(sound found a device: nothing to say about it)"
echo "ok - the start printed only the game's own log"
