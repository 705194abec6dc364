#!/usr/bin/env bash
# Contact sheets of every screen (and a transition or two) as a tall phone,
# the 3:4 frame and landscape show them, drawn by the runner, for judging the
# look at a glance: build/review/screens-<shape>.png, one row of shots each,
# the portrait ones shown at a 390 x 844 phone's size in points.
#   scripts/screen-sheet.sh [BUILD_DIR]     (default build/, which must hold kelmora-sim)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sim="$build/kelmora-sim"
[ -x "$sim" ] || { echo "screen-sheet: no $sim; build first" >&2; exit 1; }
out="$build/review"
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
mkdir -p "$out"

# name | first screen | script before the shot
moments=(
  "title||wait 3"
  "selection|Level_Screen|wait 1.5"
  "eye|Eye_SurgeryView|wait 2.5"
  "eye close-up|Eye_SurgeryView_ZOOM|wait 2.5"
  "face|Face_SurgeryView|wait 2.5"
  "lips|Lips_SurgeryView|wait 2.5"
  "lips close-up|Lips_SurgeryView_ZOOM|wait 2.5"
  "to the eye: wipe|Level_Screen|wait 1.5\ndown 215 618\nup 215 618\nwait 1.5"
  "to the face: page turn|Level_Screen|wait 1.5\ndown 570 618\nup 570 618\nwait 1.3"
)
# label, surface, height shown (a landscape row holds two)
for shape in "tall 1170 2532 844" "3x4 768 1024 844" "landscape 2048 1536 600"; do
  read -r label w h shown <<< "$shape"
  args=()
  i=0
  for m in "${moments[@]}"; do
    IFS='|' read -r name scene script <<< "$m"
    file="$shots/$label-$i.png"
    printf "$script\nshot $file\n" | "$sim" --surface "$w" "$h" ${scene:+--scene "$scene"} > /dev/null
    args+=("$name=$file")
    i=$((i + 1))
  done
  bash tools/review/screen-sheet.sh "$out/screens-$label.png" "$shown" \
    "Kelmora on a $label surface ($w x $h pixels), every screen; shown $shown pixels tall" "${args[@]}"
  echo "$out/screens-$label.png"
done
