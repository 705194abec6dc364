#!/usr/bin/env bash
# One PNG showing shots side by side at one height, each labelled, so the
# look on several screen shapes can be judged at a glance:
#   screen-sheet.sh OUT.png HEIGHT TITLE LABEL=SHOT.png [LABEL=SHOT.png ...]
# Shots keep their aspect ratio; a row wraps after 1800 pixels.
set -euo pipefail
out=$1 height=$2 title=$3
shift 3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../assets" && pwd)
source "$here/png-size.sh"
esc() { local s=$1; s=${s//&/&amp;}; s=${s//</&lt;}; printf '%s' "${s//>/&gt;}"; }
gap=16 label_h=22 row_w=1800
x=$gap y=44 widest=0 cells=""
for arg in "$@"; do
  label=${arg%%=*} shot=${arg#*=}
  [ -f "$shot" ] || { echo "screen-sheet: no shot '$shot'" >&2; exit 1; }
  read -r w h < <(png_size "$shot")
  cw=$(( w * height / h ))
  if [ $((x + cw)) -gt $row_w ] && [ "$x" -gt "$gap" ]; then x=$gap y=$((y + height + label_h + gap)); fi
  cells+="<image x=\"$x\" y=\"$y\" width=\"$cw\" height=\"$height\" preserveAspectRatio=\"none\" href=\"data:image/png;base64,$(base64 -w0 "$shot")\"/>"
  cells+="<text x=\"$((x + cw / 2))\" y=\"$((y + height + 16))\">$(esc "$label")</text>"
  x=$((x + cw + gap))
  [ "$x" -gt "$widest" ] && widest=$x
done
total_h=$((y + height + label_h + gap))
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
{
  echo "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"$widest\" height=\"$total_h\" viewBox=\"0 0 $widest $total_h\">"
  echo '<style>text{font-family:"DejaVu Sans",sans-serif;font-size:13px;fill:#222;text-anchor:middle}.title{font-size:18px;text-anchor:start}</style>'
  echo "<rect width=\"$widest\" height=\"$total_h\" fill=\"#3a3a3a\"/>"
  echo "<rect x=\"0\" y=\"0\" width=\"$widest\" height=\"36\" fill=\"#f4f1ec\"/>"
  echo "<text x=\"12\" y=\"25\" class=\"title\">$(esc "$title")</text>"
  echo "$cells" | sed 's/<text /<text style="fill:#f4f1ec" /g'
  echo '</svg>'
} > "$tmp/sheet.svg"
mkdir -p "$(dirname "$out")"
rsvg-convert --format=png --output="$tmp/sheet.png" "$tmp/sheet.svg"
mv -f "$tmp/sheet.png" "$out"
