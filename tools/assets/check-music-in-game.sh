#!/usr/bin/env bash
# The menu tune against an effect in what the desktop game really plays:
# the title screen recorded through SDL's disk audio driver (44.1 kHz stereo,
# 32-bit float, written as the mixer outputs it, after its limiter).
#   check-music-in-game.sh KELMORA_BINARY PACK_DIR      (run under a display, e.g. xvfb-run)
# The title plays its 2.4 s jingle (an effect at gain 1) over the tune at the
# settings panel's music gain; after the jingle the tune plays alone. Fails
# unless the tune, measured from 1 s after the jingle to the end, sits 8 to 12
# LU under the jingle's 2.4 s (EBU R128 integrated loudness), or if a sample
# reaches full scale anywhere in the output (the first 50 ms used to: the
# panel's tap and the jingle start together and their peaks add up, which the
# mixer's limiter now holds under -1 dBFS).
set -euo pipefail
game=$1 pack=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/out.raw" "$game" --assets "$pack" --quit-after 12 --renderer software \
  > "$tmp/game.log" 2>&1 || { cat "$tmp/game.log"; echo "FAIL: the game did not run"; exit 1; }
raw=(-f f32le -ar 44100 -ac 2 -i "$tmp/out.raw")
# Where the jingle starts: the first sample over -50 dBFS.
onset=$(ffmpeg -hide_banner -loglevel error -nostdin "${raw[@]}" -ac 1 -f s16le - | od -An -v -td2 -w2 |
  awk '{ x = $1 < 0 ? -$1 : $1; if (!found && x > 103) { found = 1; printf "%.3f\n", n / 44100 } n++ }')
[ -n "$onset" ] || { echo "FAIL: the game played nothing"; exit 1; }
loudness() { # START END
  ffmpeg -hide_banner -nostats -nostdin "${raw[@]}" -af "atrim=$1:$2,ebur128" -f null - 2>&1 |
    awk '/Integrated loudness:/ { s = 1 } s && $1 == "I:" && !done { print $2; done = 1 }'
}
length=$(stat -c %s "$tmp/out.raw" | awk '{ printf "%.3f", $1 / 8 / 44100 }')
jingle_end=$(awk -v o="$onset" 'BEGIN { printf "%.3f", o + 2.4 }')
music_start=$(awk -v o="$onset" 'BEGIN { printf "%.3f", o + 3.4 }')
awk -v l="$length" -v m="$music_start" 'BEGIN { exit !(l - m >= 5) }' ||
  { echo "FAIL: only $length s recorded, too little of the tune alone"; exit 1; }
jingle=$(loudness "$onset" "$jingle_end")
music=$(loudness "$music_start" "$length")
peak=$(ffmpeg -hide_banner -nostats -nostdin "${raw[@]}" -af "atrim=$music_start:$length,astats=measure_perchannel=none:measure_overall=Peak_level" \
  -f null - 2>&1 | awk '/Peak level dB:/ { p = $NF } END { print p }')
under=$(awk -v j="$jingle" -v m="$music" 'BEGIN { printf "%.1f", j - m }')
echo "recorded $length s of the game's output; the jingle starts at $onset s"
echo "jingle (with the tune under it): $jingle LUFS; the tune alone: $music LUFS; $under LU under (8 to 12)"
# Full scale as a float is 1.0 (0 dBFS); anything at or past it clips at the speaker.
whole=$(ffmpeg -hide_banner -nostats -nostdin "${raw[@]}" -af "astats=measure_perchannel=none:measure_overall=Peak_level" \
  -f null - 2>&1 | awk '/Peak level dB:/ { p = $NF } END { print p }')
echo "sample peak of the tune alone: $peak dBFS; of the whole output: $whole dBFS"
awk -v p="$peak" 'BEGIN { exit !(p == "-inf" || p + 0 >= -0.01) }' && { echo "FAIL: the tune clips in the output"; exit 1; }
awk -v p="$whole" 'BEGIN { exit !(p == "-inf" || p + 0 >= -0.01) }' && { echo "FAIL: the output reaches full scale"; exit 1; }
awk -v u="$under" 'BEGIN { exit !(u >= 8 && u <= 12) }' || { echo "FAIL: the tune is not 8 to 12 LU under the jingle"; exit 1; }
echo "the tune sits $under LU under the effects in the game's own output"
