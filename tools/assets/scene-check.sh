#!/usr/bin/env bash
# Composes one scene from pack images at their layout points, the way the game
# places them, so the art can be checked for fit at a glance:
#   scene-check.sh LAYOUT PACK_DIR OUT.png
# LAYOUT (assets/review/<scene>.txt): "squeeze K" sets the layer's vertical
# scale about y 512 (0.8 in the surgery scenes); every other line is
#   file | x | y [| sx | sy [| ax | ay [| opacity]]]
# a sprite with design position (x, y) (origin bottom-left, y up), scale and
# anchor (default 1, 1, 0.5, 0.5, 1), drawn in file order. SCENE_BACKGROUND
# (default #202020) fills what no image covers; "none" leaves it transparent.
set -euo pipefail
layout=$1 pack=$2 out=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/png-size.sh"
mkdir -p "$(dirname "$out")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
svg="$tmp/scene.svg"
squeeze=1
body=""
trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; s=${s%"${s##*[![:space:]]}"}; printf '%s' "$s"; }
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%%#*}
  [ -z "$(trim "$line")" ] && continue
  if [[ $line =~ ^[[:space:]]*squeeze[[:space:]]+([0-9.]+) ]]; then squeeze=${BASH_REMATCH[1]}; continue; fi
  IFS='|' read -r f x y sx sy ax ay op <<< "$line"
  f=$(trim "$f"); x=$(trim "$x"); y=$(trim "$y")
  sx=$(trim "${sx:-1}"); sy=$(trim "${sy:-1}"); ax=$(trim "${ax:-0.5}"); ay=$(trim "${ay:-0.5}"); op=$(trim "${op:-1}")
  [ -f "$pack/$f" ] || { echo "scene-check: $f is not in the pack" >&2; exit 1; }
  read -r w h < <(png_size "$pack/$f")
  geom=$(awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v sx="${sx:-1}" -v sy="${sy:-1}" -v ax="${ax:-0.5}" -v ay="${ay:-0.5}" \
    'BEGIN { W = w * sx; H = h * sy; printf "x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\"", x - ax * W, (1024 - y) - (1 - ay) * H, W, H }')
  body+="<image $geom opacity=\"$op\" preserveAspectRatio=\"none\" href=\"data:image/png;base64,$(base64 -w0 "$pack/$f")\"/>"$'\n'
done < "$layout"
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="768" height="1024" viewBox="0 0 768 1024">'
  [ "${SCENE_BACKGROUND:-#202020}" = none ] || echo "<rect width=\"768\" height=\"1024\" fill=\"${SCENE_BACKGROUND:-#202020}\"/>"
  echo "<g transform=\"translate(0 512) scale(1 $squeeze) translate(0 -512)\">"
  printf '%s' "$body"
  echo '</g></svg>'
} > "$svg"
rsvg-convert --format=png --output="$tmp/out.png" "$svg"
mv -f "$tmp/out.png" "$out"
