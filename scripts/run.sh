#!/usr/bin/env bash
# Runs the game. Installs what is missing, generates the asset pack and builds first.
# Until the desktop window is built, it plays the title screen in the headless
# runner and prints the trace.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc 2>/dev/null || echo 2)"
if [ -x build/kelmora ]; then
  exec build/kelmora "$@"
fi
echo "(no desktop build yet: playing the title screen headless)" >&2
exec build/kelmora-sim --script tools/sim/demo-title.script "$@"
