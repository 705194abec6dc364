#!/usr/bin/env bash
# One CTest stage of the test command: configure and build a build folder,
# run its tests, and end with "<name>: N passed, N failed". A build that
# fails counts as one failure.
# usage: scripts/ctest-stage.sh NAME BUILD_DIR [CMAKE_ARGS...] [-- CTEST_ARGS...]
set -uo pipefail
cd "$(dirname "$0")/.."
name=$1 dir=$2
shift 2
cmake_args=() ctest_args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do cmake_args+=("$1"); shift; done
[ $# -gt 0 ] && shift
ctest_args=("$@")
jobs=${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}

# A folder configured before with another compiler: switching, CMake drops
# every other setting of the cache (the sanitizers among them), so the
# folder starts afresh instead.
for arg in "${cmake_args[@]}"; do
  if [[ $arg == -DCMAKE_CXX_COMPILER=* ]] && [ -f "$dir/CMakeCache.txt" ]; then
    wanted=$(command -v "${arg#*=}" || echo "${arg#*=}")
    had=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")
    [ "$(readlink -f "$wanted")" != "$(readlink -f "$had")" ] && rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
done
if ! cmake -S . -B "$dir" "${cmake_args[@]}" || ! cmake --build "$dir" -j"$jobs"; then
  echo "$name: the build in $dir failed"
  echo "$name: 0 passed, 1 failed"
  exit 1
fi
log=$(mktemp)
(cd "$dir" && ctest --output-on-failure -j"$jobs" "${ctest_args[@]}") 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
# CTest's own count: "97% tests passed, 3 tests failed out of 100".
if counts=$(grep -Eo '[0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1) && [ -n "$counts" ]; then
  failed=$(echo "$counts" | awk '{print $1}')
  total=$(echo "$counts" | awk '{print $NF}')
else
  failed=1 total=1  # CTest found no tests or stopped before counting
fi
rm -f "$log"
[ "$rc" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1 && total=$((total + 1))
echo "$name: $((total - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
