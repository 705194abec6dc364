#!/usr/bin/env bash
# Rasterises one SVG to a PNG of the SVG's own width x height.
# Writes to a temporary name first so a failed run never leaves a half file
# that make would take for up to date.
set -euo pipefail
src=$1 out=$2
mkdir -p "$(dirname "$out")"
tmp="$out.tmp.$$"
trap 'rm -f "$tmp"' EXIT
rsvg-convert --format=png --output="$tmp" "$src"
[ -s "$tmp" ] || { echo "render-svg: rsvg-convert wrote nothing for $src" >&2; exit 1; }
mv -f "$tmp" "$out"
