#!/usr/bin/env bash
# Contact sheets of the patients' life on a phone, for judging it by eye:
#   tools/review/life-sheets.sh BUILD_DIR [OUT_DIR]      (OUT_DIR defaults to BUILD_DIR/review/life)
# - idle-<scene>.png: each scene with a patient left alone, a shot every
#   0.25 s for 4 s after its tray is in (breath, sway, blinks and peeks);
# - play-<surgery>.png: each surgery's playthrough (the one the browser tests
#   play), a shot every 0.25 s from the first touch to the end of the
#   finale: every tool's reaction, the mood's stages, the finale frame by frame.
# Each shot is labelled with its time; the surface is 390 x 844 unless
# LIFE_SURFACE="W H" says otherwise.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "$1" && pwd)
out=${2:-$build/review/life}
read -r sw sh <<< "${LIFE_SURFACE:-390 844}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
sim="$build/kelmora-sim"

# A sheet of the shots $tmp/<tag>-NNNN.png, 8 a row, each a quarter of its size.
sheet() {
  local tag=$1 title=$2 args=() f t
  for f in "$tmp/$tag"-*.png; do
    t=${f##*-}; t=${t%.png}
    args+=("$(awk -v n="$t" 'BEGIN { printf "%.2f s", n / 100 }')=$f")
  done
  bash tools/review/screen-sheet.sh "$out/$tag.png" 211 "$title" "${args[@]}"
  echo "$out/$tag.png"
}

for scene in "" Eye_SurgeryView Face_SurgeryView Lips_SurgeryView Eye_SurgeryView_ZOOM Lips_SurgeryView_ZOOM; do
  tag=idle-${scene:-title}
  { echo "wait 3"; for i in $(seq 0 16); do printf 'shot %s/%s-%05d.png\nframes 15\n' "$tmp" "$tag" $((300 + i * 25)); done; } \
    | "$sim" --surface "$sw" "$sh" ${scene:+--scene "$scene"} --assets "$build/pack" > /dev/null
  sheet "$tag" "${scene:-Main_Screen} left alone on a $sw x $sh phone, 0.25 s apart"
done

"$build/write_playthroughs" "$tmp" "$sw" "$sh" > /dev/null
for script in "$tmp"/*.script; do
  name=$(basename "$script" .script)
  # Every wait and frame count becomes whole frames, cut at each quarter second for a shot.
  python3 - "$script" "$tmp/play-$name" 10 > "$tmp/$name.shots" <<'EOF'
import sys
script, prefix, after = sys.argv[1], sys.argv[2], float(sys.argv[3])
frame = 0
next_shot = 0
out = []
def advance(n):
    global frame, next_shot
    while n > 0:
        step = min(n, next_shot - frame) if next_shot > frame else 0
        if step == 0:
            out.append(f"shot {prefix}-{round(frame * 100 / 60):05d}.png")
            next_shot = frame + 15
            continue
        out.append(f"frames {step}")
        frame += step
        n -= step
for line in open(script):
    word, *rest = line.split()
    if word == "wait":
        advance(round(float(rest[0]) * 60))
    elif word == "frames":
        advance(int(rest[0]))
    else:
        out.append(line.strip())
advance(round(after * 60))
print("\n".join(out))
EOF
  "$sim" --script "$tmp/$name.shots" --surface "$sw" "$sh" --scene "$(cat "$tmp/$name.scene")" --assets "$build/pack" > /dev/null
  sheet "play-$name" "The $name surgery's playthrough on a $sw x $sh phone, a shot every 0.25 s to 10 s after its last touch"
done
