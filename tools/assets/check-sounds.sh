#!/usr/bin/env bash
# Measures every sound of the pack as the game will decode it and prints one
# line per file: loudness (EBU R128 integrated, LUFS), true peak (dBTP) and
# sample peak (dBFS). For the menu tune it also measures the loop seam.
#   check-sounds.sh PACK_DIR [REPORT]     (REPORT: the same lines, written to a file)
# Fails when
#  - a sound is more than 1 LU from its target (sound-lib.sh), unless it is
#    quieter with its true peak at the ceiling: a tap whose energy is one peak
#    cannot be louder without clipping;
#  - a true peak is over -1 dBTP or any sample reaches full scale (clipping);
#  - the loop seam steps: the jump from the tune's last sample to its first is
#    more than twice the largest step in the 1 ms either side (and more than
#    64 of 32768, -54 dBFS), which is what a click is;
#  - a sound stops mid-wave: its last sample is louder than -40 dBFS (328 of
#    32768), so the sudden drop to silence after it ticks. (A sound may start
#    with a sharp attack, e.g. the scissors' snip: that is its design.)
set -euo pipefail
pack=$1 report=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/sound-lib.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
looped_music=mainmenu.mp3
bad=0 count=0
lines=()
say() { lines+=("$1"); echo "$1"; }
say "$(printf '%-22s %9s %9s %10s %5s %s' sound LUFS dBTP 'peak dBFS' end verdict)"
shopt -s nullglob
for f in "$pack"/*.mp3 "$pack"/*.wav "$pack"/*.m4a; do
  name=$(basename "$f")
  count=$((count + 1))
  ff -i "$f" -ac 1 -c:a pcm_s16le "$tmp/decoded.wav"
  read -r lufs tp < <(measure_loudness "$tmp/decoded.wav")
  peak=$(ffmpeg -hide_banner -nostats -nostdin -i "$tmp/decoded.wav" -af astats=measure_perchannel=none:measure_overall=Peak_level \
    -f null - 2>&1 | awk '/Peak level dB:/ { p = $NF } END { print p }')
  target=$(loudness_target "$name")
  # The size of the last sample, 0 to 32768: the step to silence when it stops.
  end=$(ffmpeg -hide_banner -loglevel error -nostdin -i "$tmp/decoded.wav" -f s16le - | od -An -v -td2 -w2 |
    awk '{ x = $1 } END { print (x < 0 ? -x : x) + 0 }')
  verdict=$(awk -v i="$lufs" -v tp="$tp" -v pk="$peak" -v t="$target" -v c="$TRUE_PEAK_CEILING" -v end="$end" 'BEGIN {
    if (pk == "-inf" || pk + 0 >= -0.01) { print "CLIPS"; exit }
    if (end + 0 > 328) { print "ENDS MID-WAVE (last sample " end " of 32768)"; exit }
    if (tp + 0 > -1.0) { print "TRUE PEAK OVER -1 dBTP"; exit }
    d = i - t
    if (d <= 1 && d >= -1) { print "ok (target " t ")"; exit }
    if (d < -1 && tp + 0 >= c - 1) { print "ok, held by its peak (target " t ")"; exit }
    printf "OFF TARGET by %+.1f LU (target %s)\n", d, t }')
  say "$(printf '%-22s %9s %9s %10s %5s %s' "$name" "$lufs" "$tp" "$peak" "$end" "$verdict")"
  [[ $verdict == ok* ]] || bad=$((bad + 1))
  if [ "$name" = "$looped_music" ]; then
    rate=$(ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of csv=p=0 "$f")
    seam=$(ffmpeg -hide_banner -loglevel error -nostdin -i "$f" -ac 1 -f s16le - | od -An -v -td2 -w2 | awk -v rate="$rate" '
      { x[n++] = $1 + 0 }
      END {
        w = int(rate / 1000)                      # 1 ms either side
        near = 0
        for (i = 1; i < w; i++) {
          a = x[i] - x[i - 1]; if (a < 0) a = -a; if (a > near) near = a
          b = x[n - i] - x[n - i - 1]; if (b < 0) b = -b; if (b > near) near = b
        }
        s = x[0] - x[n - 1]; if (s < 0) s = -s
        limit = 2 * near; if (limit < 64) limit = 64
        printf "%d %d %d %s\n", n, s, near, (s > limit) ? "CLICK" : "ok" }')
    read -r samples step near seam_verdict <<< "$seam"
    say "$(printf '%-22s loop of %d samples: step at the seam %d, largest step within 1 ms of it %d: %s' \
      "$name" "$samples" "$step" "$near" "$seam_verdict")"
    [ "$seam_verdict" = ok ] || bad=$((bad + 1))
  fi
done
[ "$count" -gt 0 ] || { echo "FAIL: no sounds in $pack"; exit 1; }
if [ -n "$report" ]; then mkdir -p "$(dirname "$report")"; printf '%s\n' "${lines[@]}" > "$report"; fi
[ "$bad" -eq 0 ] || { echo "FAIL: $bad of $count sounds are off level, clip or click"; exit 1; }
echo "checked $count sounds: all at level, none clipping or ending mid-wave, the loop seamless"
