#!/usr/bin/env bash
# The monkey stage: seeded random events across every screen, run by a
# (sanitizer) build of the runner.
# usage: scripts/monkey.sh BUILD_DIR EVENTS [PACK_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
dir=$1 events=$2 pack=${3:-$PWD/build/pack}
if ASAN_OPTIONS=detect_leaks=1 "$dir/kelmora-sim" --monkey "$events" --seed 1 --assets "$pack"; then
  echo "monkey: 1 passed, 0 failed"
else
  echo "monkey: 0 passed, 1 failed"
  exit 1
fi
