#!/usr/bin/env bash
# Whether the menu tune can be heard under the effects, as the player hears
# both: the game's output mixed offline the way the desktop mixer mixes it.
#   check-music-level.sh PACK_DIR SETTINGS_SOURCE [REPORT]
# The mixer (src/platform/sdl/mixer_audio.cpp) plays at 44.1 kHz stereo, a mono
# sound on both channels, and scales by an integer volume of 0-128: the music
# by round(gain * 128) with the gain the settings panel gives it (read from
# SETTINGS_SOURCE, the largest setBackgroundMusicVolume there), the effects by
# 128 (gain 1). Loudness is EBU R128 integrated, on the stereo output.
# Fails unless the tune sits 8 to 12 LU under the median effect, with a true
# peak under -1 dBTP in the file and no sample at full scale.
set -euo pipefail
pack=$1 settings=$2 report=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/sound-lib.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
music=mainmenu.mp3
gain=$(grep -o 'setBackgroundMusicVolume([0-9.]*f\?)' "$settings" | grep -o '[0-9.]*[0-9]' | sort -g | tail -1)
[ -n "$gain" ] && awk -v g="$gain" 'BEGIN { exit !(g > 0) }' || { echo "FAIL: no music gain found in $settings"; exit 1; }
volume=$(awk -v g="$gain" 'BEGIN { v = int(g * 128 + 0.5); if (v > 128) v = 128; print v }')

# as_heard FILE VOLUME: the loudness (LUFS) of FILE played by the mixer at VOLUME of 128.
as_heard() {
  ff -i "$1" -af "aresample=44100,aformat=channel_layouts=mono,pan=stereo|c0=c0|c1=c0,volume=$2/128" -c:a pcm_s16le "$tmp/out.wav"
  measure_loudness "$tmp/out.wav" | awk '{ print $1 }'
}
lines=()
say() { lines+=("$1"); echo "$1"; }
shopt -s nullglob
effects=()
for f in "$pack"/*.mp3 "$pack"/*.wav "$pack"/*.m4a; do
  [ "$(basename "$f")" = "$music" ] && continue
  effects+=("$(as_heard "$f" 128)")
done
[ "${#effects[@]}" -gt 0 ] || { echo "FAIL: no effects in $pack"; exit 1; }
effect_median=$(printf '%s\n' "${effects[@]}" | sort -g | awk '{ x[NR] = $1 } END { print (NR % 2) ? x[(NR + 1) / 2] : (x[NR / 2] + x[NR / 2 + 1]) / 2 }')
music_heard=$(as_heard "$pack/$music" "$volume")
read -r file_lufs file_tp < <(ff -i "$pack/$music" -c:a pcm_s16le "$tmp/music.wav" && measure_loudness "$tmp/music.wav")
file_peak=$(ffmpeg -hide_banner -nostats -nostdin -i "$tmp/music.wav" -af astats=measure_perchannel=none:measure_overall=Peak_level \
  -f null - 2>&1 | awk '/Peak level dB:/ { p = $NF } END { print p }')
under=$(awk -v e="$effect_median" -v m="$music_heard" 'BEGIN { printf "%.1f", e - m }')
say "music gain $gain (mixer volume $volume of 128)"
say "effects as heard: median $effect_median LUFS over ${#effects[@]} sounds"
say "$music as heard: $music_heard LUFS, $under LU under the effects (8 to 12)"
say "$music file: $file_lufs LUFS, true peak $file_tp dBTP, sample peak $file_peak dBFS"
verdict=$(awk -v u="$under" -v tp="$file_tp" -v pk="$file_peak" 'BEGIN {
  if (pk == "-inf" || pk + 0 >= -0.01) { print "the tune clips"; exit }
  if (tp + 0 >= -1) { print "the tune'"'"'s true peak is not under -1 dBTP"; exit }
  if (u + 0 < 8) { print "the tune is too loud under the effects"; exit }
  if (u + 0 > 12) { print "the tune is too quiet under the effects"; exit }
  print "ok" }')
say "verdict: $verdict"
if [ -n "$report" ]; then mkdir -p "$(dirname "$report")"; printf '%s\n' "${lines[@]}" > "$report"; fi
[ "$verdict" = ok ] || { echo "FAIL: $verdict"; exit 1; }
