#!/usr/bin/env bash
# KELMORA_JOBS sets the parallel build jobs of scripts/run.sh and
# scripts/test-web.sh. Each script runs in a scratch copy of the repository
# whose cmake, install step, game and web build are stand-ins that record
# what they were asked.
# usage: jobs_setting_test.sh SCRIPTS_DIR
set -u
scripts=$1
failures=0
for script in run.sh test-web.sh; do
  tree=$(mktemp -d)
  mkdir -p "$tree/scripts" "$tree/bin" "$tree/build"
  cp "$scripts/$script" "$tree/scripts/"
  printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps.sh"
  printf '#!/bin/sh\nexit 1\n' >"$tree/scripts/web.sh"  # test-web.sh stops there
  printf '#!/bin/sh\nexit 0\n' >"$tree/build/kelmora"
  chmod +x "$tree/build/kelmora"
  printf '#!/bin/sh\necho "$*" >>"%s/cmake-calls"\n' "$tree" >"$tree/bin/cmake"
  chmod +x "$tree/bin/cmake"
  PATH="$tree/bin:$PATH" KELMORA_JOBS=3 bash "$tree/scripts/$script" >/dev/null 2>&1
  build_call=$(grep -- '--build' "$tree/cmake-calls" 2>/dev/null)
  if [ -z "$build_call" ]; then
    echo "FAIL $script: never built (cmake calls: $(cat "$tree/cmake-calls" 2>/dev/null))"
    failures=$((failures + 1))
  elif ! grep -q -- ' -j3 ' <<<"$build_call "; then
    echo "FAIL $script: KELMORA_JOBS=3 ignored: cmake $build_call"
    failures=$((failures + 1))
  else
    echo "ok   $script: cmake $build_call"
  fi
  rm -rf "$tree"
done
[ "$failures" = 0 ]
