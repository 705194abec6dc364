#!/usr/bin/env bash
# Writes a scene's layout, as scene-check.sh reads it, from what the game built:
#   layout-from-dump.sh TRACE PACK_DIR OUT.txt
# TRACE is a kelmora-sim trace whose last "dump" event is the scene to show.
# Every sprite that is drawn (visible with its parents, not fully transparent)
# becomes one line at its box on screen (y up, the layer squeeze included), in
# draw order, so the review sheets and the tray contrast check see the
# positions, scales and opacities the game uses. A button that shows its image
# through a child sprite is listed once, by that child. The icons of the tool
# tray (children of "toolPanel") that are on screen are marked "# tray icon";
# those the tray has scrolled out of view are drawn but not marked. Rotation
# and flips are not drawn: a sprite shows upright in its on-screen box.
set -euo pipefail
export LC_ALL=C  # the same decimal point on every machine
trace=$1 pack=$2 out=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/png-size.sh"
mkdir -p "$(dirname "$out")"
dump=$(grep '"ev":"dump"' "$trace" | tail -n 1)
[ -n "$dump" ] || { echo "layout-from-dump: no dump in $trace" >&2; exit 1; }
# Hidden parents hide their children: a node is drawn when it and every named
# ancestor are visible. Unnamed nodes have no children that matter here.
rows=$(jq -r '
  .nodes as $n
  | ($n | map(select(.name != "") | {key: .name, value: {visible, parent}}) | from_entries) as $by
  | ($n | map(select(.image != null) | "\(.parent)\t\(.image)")) as $childImages
  | def shown($name; $depth): if $depth > 64 or $name == "" or ($by[$name] == null) then true
                             else ($by[$name].visible and shown($by[$name].parent; $depth + 1)) end;
  $n[]
  | select(.image != null and .visible and .opacity > 0 and shown(.parent; 0))
  | "\(.name)\t\(.image)" as $self
  | select(.name == "" or ($childImages | index([$self])) == null)
  | [.image, (.world[0] + .world[2] / 2), (.world[1] + .world[3] / 2), .world[2], .world[3],
     (.opacity / 255), (if .parent == "toolPanel" and .world[0] + .world[2] / 2 > 0 and .world[0] + .world[2] / 2 < 768
      then "tray" else "" end)]
  | @tsv' <<< "$dump")
{
  echo "# Made by layout-from-dump.sh from the game's own scene; do not edit."
  # The boxes are on screen already, layer squeeze included.
  echo "squeeze 1"
  while IFS=$'\t' read -r file x y w h op mark; do
    [ -f "$pack/$file" ] || { echo "layout-from-dump: $file is not in the pack" >&2; exit 1; }
    read -r pw ph < <(png_size "$pack/$file")
    awk -v f="$file" -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v pw="$pw" -v ph="$ph" -v op="$op" -v mark="$mark" \
      'BEGIN { printf "%s | %.3f | %.3f | %.5f | %.5f | 0.5 | 0.5 | %.4f%s\n", f, x, y, w / pw, h / ph, op,
               (mark == "tray" ? "  # tray icon" : "") }'
  done <<< "$rows"
} > "$out.tmp"
mv -f "$out.tmp" "$out"
