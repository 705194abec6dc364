#!/usr/bin/env bash
# Runs the game in a desktop window: installs what is missing, generates the
# asset pack, builds build/ (the same build the tests use) and starts build/kelmora with the
# arguments given (--scene NAME, --seed N, --assets DIR, --quit-after SECONDS).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the game and what it needs (the asset pack), not the tests.
cmake --build build -j"${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target kelmora
exec build/kelmora "$@"
