#!/usr/bin/env bash
# One PNG showing every image of the pack with its name and pixel size, so the
# art can be reviewed at a glance: contact-sheet.sh PACK_FILES PACK_DIR OUT.png
# (PACK_FILES: the pack's file names, one a line; its images are shown).
# Thumbnails keep their aspect ratio and never grow; a checkerboard shows the
# transparent parts. Files are shown as stored (the game squeezes some of them).
set -euo pipefail
list=$1 pack=$2 out=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/png-size.sh"
cols=8 cell_w=240 cell_h=260 thumb=200
mkdir -p "$(dirname "$out")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
esc() { local s=$1; s=${s//&/&amp;}; s=${s//</&lt;}; printf '%s' "${s//>/&gt;}"; }
i=0
: > "$tmp/cells.svg"
while IFS= read -r name || [ -n "$name" ]; do
  name=${name%$'\r'}
  case $name in ''|'#'*) continue ;; *.png) ;; *) continue ;; esac
  [ -f "$pack/$name" ] || { echo "contact-sheet: $name is not in the pack" >&2; exit 1; }
  read -r w h < <(png_size "$pack/$name")
  cx=$(( (i % cols) * cell_w )) cy=$(( (i / cols) * cell_h + 40 ))
  geom=$(awk -v w="$w" -v h="$h" -v t="$thumb" -v cx="$cx" -v cy="$cy" -v cw="$cell_w" 'BEGIN {
    s = t / (w > h ? w : h); if (s > 1) s = 1; W = w * s; H = h * s
    printf "x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\"", cx + (cw - W) / 2, cy + 8 + (t - H) / 2, W, H }')
  label=$(esc "$name")
  line1=${label:0:36} line2=${label:36}
  {
    echo "<rect x=\"$((cx + 18))\" y=\"$((cy + 6))\" width=\"204\" height=\"204\" fill=\"url(#check)\"/>"
    echo "<image $geom preserveAspectRatio=\"none\" href=\"data:image/png;base64,$(base64 -w0 "$pack/$name")\"/>"
    echo "<text x=\"$((cx + 120))\" y=\"$((cy + 226))\">$line1</text>"
    [ -n "$line2" ] && echo "<text x=\"$((cx + 120))\" y=\"$((cy + 238))\">$line2</text>"
    echo "<text x=\"$((cx + 120))\" y=\"$((cy + 252))\" class=\"size\">${w} x ${h}</text>"
  } >> "$tmp/cells.svg"
  i=$((i + 1))
done < "$list"
rows=$(( (i + cols - 1) / cols ))
width=$(( cols * cell_w )) height=$(( rows * cell_h + 50 ))
{
  echo "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"$width\" height=\"$height\" viewBox=\"0 0 $width $height\">"
  echo '<defs><pattern id="check" width="16" height="16" patternUnits="userSpaceOnUse"><rect width="16" height="16" fill="#c8c8c8"/><rect width="8" height="8" fill="#9a9a9a"/><rect x="8" y="8" width="8" height="8" fill="#9a9a9a"/></pattern></defs>'
  echo '<style>text{font-family:"DejaVu Sans Mono",monospace;font-size:10.5px;fill:#222;text-anchor:middle}.size{fill:#a03060;font-weight:bold}.title{font-size:20px;text-anchor:start}</style>'
  echo "<rect width=\"$width\" height=\"$height\" fill=\"#f4f1ec\"/>"
  echo "<text x=\"12\" y=\"28\" class=\"title\">Kelmora asset pack: $i images (name, file size in pixels)</text>"
  cat "$tmp/cells.svg"
  echo '</svg>'
} > "$tmp/sheet.svg"
rsvg-convert --format=png --output="$tmp/sheet.png" "$tmp/sheet.svg"
mv -f "$tmp/sheet.png" "$out"
