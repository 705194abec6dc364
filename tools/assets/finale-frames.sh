#!/usr/bin/env bash
# Frame-by-frame contact sheets of each surgery's ending, for review:
#   finale-frames.sh BUILD_DIR [OUT_DIR]    (OUT_DIR defaults to BUILD_DIR/asset-review/finale)
#   FINALE_SURFACE="390 844" FINALE_SHOTS=32 finale-frames.sh ...   a phone's shape, 8 s
# It also prints, per surgery, how many of the shots differ from the shot
# before them (the finale's motion).
# Plays the three surgery playthroughs (the ones the browser tests and the
# bad-asset sweep play, written by BUILD_DIR/write_playthroughs) in the runner
# up to their last step, then takes a shot every 0.25 s for 4.5 s and tiles
# the 18 shots, left to right and top to bottom, into OUT_DIR/finale-<name>.png
# (each shot at a quarter of its size).
set -euo pipefail
build=$(cd "$1" && pwd)
out=${2:-$build/asset-review/finale}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
# Written for the surface asked for, as a finger on that screen plays them.
"$build/write_playthroughs" "$tmp" ${FINALE_SURFACE:-} > /dev/null
for script in "$tmp"/*.script; do
  name=$(basename "$script" .script)
  scene=$(cat "$tmp/$name.scene")
  # The playthrough waits on after its last step; the shots take over from there.
  awk '{ line[NR] = $0 } END { n = NR; while (n > 0 && line[n] ~ /^wait /) n--; for (i = 1; i <= n; i++) print line[i] }' \
    "$script" > "$tmp/$name.shots"
  shots=${FINALE_SHOTS:-18}
  for i in $(seq -w 0 $((shots - 1))); do
    printf 'wait 0.25\nshot %s\n' "$tmp/$name-$i.png" >> "$tmp/$name.shots"
  done
  "$build/kelmora-sim" --script "$tmp/$name.shots" --trace "$tmp/$name.trace" --seed 1 \
    --assets "$build/pack" --scene "$scene" ${FINALE_SURFACE:+--surface $FINALE_SURFACE}
  rows=$(( (shots + 5) / 6 ))
  ffmpeg -hide_banner -loglevel error -nostdin -y -framerate 1 -i "$tmp/$name-%02d.png" \
    -vf "scale=iw/4:ih/4,tile=6x$rows" -frames:v 1 "$out/finale-$name.png"
  moved=0
  for i in $(seq 1 $((shots - 1))); do
    a=$(printf '%s/%s-%02d.png' "$tmp" "$name" $((i - 1))); b=$(printf '%s/%s-%02d.png' "$tmp" "$name" "$i")
    [ "$(ffmpeg -hide_banner -loglevel error -nostdin -i "$a" -f rawvideo -pix_fmt rgb24 - | md5sum)" = \
      "$(ffmpeg -hide_banner -loglevel error -nostdin -i "$b" -f rawvideo -pix_fmt rgb24 - | md5sum)" ] || moved=$((moved + 1))
  done
  echo "$out/finale-$name.png: $moved of $((shots - 1)) shots differ from the one before"
done
