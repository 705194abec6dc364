#!/usr/bin/env bash
# Puts each scene composite of an earlier revision beside today's, for review:
#   before-after.sh REVISION BUILD_DIR
# Makes REVISION's pack and review sheets from its own pipeline (git archive of
# assets/, tools/assets/ and cmake/Assets.cmake, built on their own), then
# writes BUILD_DIR/asset-review/before-after/scene-<name>.png: before on the
# left, after on the right. BUILD_DIR must have its own review sheets already
# (a plain build makes them). A scene layout newer than REVISION is composed
# from REVISION's pack with today's layout; a scene whose images REVISION's
# pack lacks is skipped and named.
set -euo pipefail
rev=$1 build=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
review="$build/asset-review"
[ -d "$review" ] || { echo "before-after: no review sheets in $review (build first)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src"
git -C "$root" archive "$rev" assets tools/assets cmake/Assets.cmake | tar -x -C "$tmp/src"
cat > "$tmp/src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(kelmora_pack_only NONE)
include(cmake/Assets.cmake)
EOF
cmake -S "$tmp/src" -B "$tmp/build" > "$tmp/configure.log" 2>&1 || { cat "$tmp/configure.log" >&2; exit 1; }
cmake --build "$tmp/build" --target kelmora_assets -j"${KELMORA_JOBS:-4}" > "$tmp/build.log" 2>&1 || {
  tail -20 "$tmp/build.log" >&2; echo "before-after: $rev's pipeline failed" >&2; exit 1; }
out="$review/before-after"
mkdir -p "$out"
for after in "$review"/scene-*.png; do
  name=$(basename "$after")
  before="$tmp/build/asset-review/$name"
  layout="$root/assets/review/${name#scene-}"; layout="${layout%.png}.txt"
  if [ ! -f "$before" ] && [ -f "$layout" ]; then
    bash "$here/scene-check.sh" "$layout" "$tmp/build/pack" "$before" 2> /dev/null || rm -f "$before"
  fi
  if [ ! -f "$before" ]; then echo "before-after: $rev has no $name"; continue; fi
  ffmpeg -hide_banner -loglevel error -nostdin -y -i "$before" -i "$after" \
    -filter_complex "[0:v]pad=iw+16:ih:0:0:color=white[l];[l][1:v]hstack=inputs=2" "$out/$name"
  echo "$out/$name"
done
