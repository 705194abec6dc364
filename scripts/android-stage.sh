#!/usr/bin/env bash
# The Android host's stage of the test command: builds the game's native
# library for this machine (build-android/, with the Java host bridge and
# the stand-in parts: no GL, recorded audio, the pack folder), then builds
# the Java host under android/ with Maven (every artifact from Maven Central,
# kept in build-android/m2) and runs its tests on a JVM against that library.
# Ends with "android: N passed, N failed"; a build that fails counts as one
# failure. Not here: the NDK build, the APK, a device (docs/android.md).
set -uo pipefail
cd "$(dirname "$0")/.."
name=android
dir=build-android
jobs=${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}
failed() {
  echo "$name: $1"
  echo "$name: 0 passed, 1 failed"
  exit 1
}

if ! command -v mvn >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  install_maven() { DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends --no-upgrade maven; }
  # The package lists are refreshed only when they do not know Maven yet.
  install_maven || { $SUDO apt-get update -qq && install_maven; } || failed "cannot install Maven"
fi

# The first build's asset pack when there is one (the test command builds it
# first); else this folder makes its own.
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMORA_WERROR=ON -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  -DKELMORA_BUILD_TESTS=OFF -DKELMORA_BUILD_BENCH=OFF -DKELMORA_ANDROID_STAND_IN=ON)
targets=(kelmora_android)
if [ -f build/pack/Main_Screen_play_button.png ]; then
  pack=$PWD/build/pack
  cmake_args+=(-DKELMORA_NO_ASSETS=ON -DKELMORA_PACK_DIR="$pack")
else
  pack=$PWD/$dir/pack
  cmake_args+=(-DKELMORA_NO_ASSETS=OFF -DKELMORA_PACK_DIR="$pack")
  targets+=(kelmora_assets)
fi
if ! cmake -S . -B "$dir" "${cmake_args[@]}" || ! cmake --build "$dir" -j"$jobs" --target "${targets[@]}"; then
  failed "the native library's build in $dir failed"
fi

reports=android/target/surefire-reports
rm -rf "$reports"
out=$(mktemp)
mvn -B -ntp -Dstyle.color=never -f android/pom.xml -Dmaven.repo.local="$PWD/$dir/m2" \
  -Dkelmora.native.dir="$PWD/$dir/android-lib" -Dkelmora.assets="$pack" \
  test 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | tee "$out"  # Maven's console library writes colour resets even in batch mode
rc=${PIPESTATUS[0]}
# The tests run with checked JNI, which reports a misuse on the VM's output
# and carries on: any such report fails the stage.
# (The VM writes it straight to its output, which Surefire shows or keeps in
# its report folder's stream dumps.)
jni_reports=$(cat "$out" "$reports"/* 2>/dev/null | grep -c -E '(WARNING|FATAL ERROR) in native method')
rm -f "$out"

# Surefire's own counts, one report per test class.
total=0 bad=0
for report in "$reports"/TEST-*.xml; do
  [ -f "$report" ] || continue
  line=$(grep -m1 -o '<testsuite [^>]*>' "$report")
  for field in tests failures errors; do
    value=$(echo "$line" | grep -o " $field=\"[0-9]*\"" | grep -o '[0-9]*')
    case $field in
      tests) total=$((total + ${value:-0})) ;;
      *) bad=$((bad + ${value:-0})) ;;
    esac
  done
  skipped=$(echo "$line" | grep -o ' skipped="[0-9]*"' | grep -o '[0-9]*')
  total=$((total - ${skipped:-0}))
done
if [ "$total" -eq 0 ]; then
  echo "$name: Maven ran no test (exit status $rc)"
  echo "$name: 0 passed, 1 failed"
  exit 1
fi
if [ "$jni_reports" -gt 0 ]; then
  echo "$name: checked JNI reported $jni_reports misuse(s) (android/target/surefire-reports)"
  bad=$((bad + 1)) total=$((total + 1))
fi
[ "$rc" -ne 0 ] && [ "$bad" -eq 0 ] && bad=1 && total=$((total + 1))
echo "$name: $((total - bad)) passed, $bad failed"
[ "$bad" -eq 0 ]
