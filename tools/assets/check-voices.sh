#!/usr/bin/env bash
# Whether a child can understand the voices, as far as a machine can tell, and
# how they sound against the voices the pack had before.
#   check-voices.sh PACK_DIR VOICE_LIST [PYTHON] [REPORT]
# VOICE_LIST is assets/sound/voices.txt; PYTHON one with numpy (the neural
# voice's, build/piper/venv/bin/python) for the pitch figures, else they are
# not measured.
# 1. Every line goes through a speech recogniser (pocketsphinx with its
#    general US English model, no word list given to it), with 0.3 s of
#    silence before and after it as the game plays it, and the words it hears
#    are printed. A word counts as heard when it sounds the same in the
#    recogniser's own dictionary ("he" for "hee", "ok" for "okay"). Lines the
#    list marks "heard" must be heard as said.
# 2. Each line's loudness (EBU R128 integrated) stays in the pack's band,
#    -16 LUFS within 1 LU. Printed beside it, and beside the figures of the
#    voices before (voices-before.txt): brightness, the level of the 2.5 to
#    4 kHz band against the band under 500 Hz (natural speech sits 20 to 25 dB
#    under), and the pitch spread (voice-figures.py).
# 3. The praise plays at the same instant as the celebration glitter, at the
#    same gain. In every 100 ms window in which the word sounds (within 15 dB of
#    its loudest window), the word must be at least 6 LU louder than the glitter
#    (K-weighted power, the weighting of EBU R128 loudness).
set -euo pipefail
pack=$1 list=$2 python=${3:-} report=${4:-}
[ -z "$python" ] || [ -x "$python" ] || python=""   # a build without the neural voice has none
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/sound-lib.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
lines=()
say() { lines+=("$1"); echo "$1"; }
bad=0
dict=/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict

# hears FILE: the words the recogniser hears, lower case, on one line.
hears() {
  ff -i "$1" -af "adelay=300,apad=pad_dur=0.3" -ac 1 -ar 16000 -c:a pcm_s16le "$tmp/16k.wav"
  pocketsphinx_continuous -infile "$tmp/16k.wav" -logfn /dev/null 2> /dev/null | tr '\n' ' ' | sed 's/  */ /g; s/^ //; s/ $//'
}
# words TEXT: TEXT in lower case, without punctuation.
words() { printf '%s' "$1" | tr 'A-Z' 'a-z' | tr -cd "a-z' \n" | sed 's/  */ /g; s/^ //; s/ $//'; }
# sounds WORDS: each word's first pronunciation in the dictionary (the word itself if it has none).
sounds() {
  local w out=()
  for w in $1; do
    out+=("$(awk -v w="$w" '$1 == w { $1 = ""; gsub(/ /, "_"); print; found = 1; exit } END { if (!found) print w }' "$dict")")
  done
  echo "${out[*]}"
}
# band_db FILE FILTERS: RMS level (dB) of FILE through FILTERS.
band_db() {
  ffmpeg -hide_banner -nostats -nostdin -i "$1" -af "$2,astats=measure_perchannel=none:measure_overall=RMS_level" -f null - 2>&1 |
    awk '/RMS level dB:/ { r = $NF } END { print r }'
}
# brightness FILE: the 2.5-4 kHz band against the band under 500 Hz, in dB.
brightness() {
  local high low
  high=$(band_db "$1" "highpass=f=2500,highpass=f=2500,lowpass=f=4000,lowpass=f=4000")
  low=$(band_db "$1" "lowpass=f=500,lowpass=f=500")
  awk -v h="$high" -v l="$low" 'BEGIN { printf "%+.1f", h - l }'
}
# spread FILE: the pitch spread in semitones (or n/a).
spread() {
  [ -n "$python" ] || { echo n/a; return; }
  ff -i "$1" -ac 1 -ar 16000 -c:a pcm_s16le "$tmp/p.wav"
  "$python" "$here/voice-figures.py" "$tmp/p.wav" | awk -F'\t' '{ print ($3 >= 10) ? $2 : "n/a" }'
}
before() { # FILE FIELD: the figure of the voice before (voices-before.txt), or "new"
  awk -F'|' -v f="$1" -v k="$2" '!/^#/ && $1 == f { print $k; found = 1 } END { if (!found) print "new" }' "$here/voices-before.txt"
}

say "$(printf '%-20s %-28s %-30s %-9s %-9s %-14s %s' line says 'recogniser hears' verdict LUFS 'bright dB' 'pitch spread st')"
say "$(printf '%-20s %-28s %-30s %-9s %-9s %-14s %s' '' '' '(before)' '' '(before)' '(before)' '(before)')"
heard_count=0 must_count=0 line_count=0
while IFS="|" read -r -u 3 file who take check text; do
  case $file in ''|'#'*) continue ;; esac
  line_count=$((line_count + 1))
  [ -f "$pack/$file" ] || { say "MISSING: $file"; bad=$((bad + 1)); continue; }
  lufs=$(measure_loudness "$pack/$file" | awk '{ print $1 }')
  bright=$(brightness "$pack/$file")
  pitch=$(spread "$pack/$file")
  if [ "$who" = giggle ]; then
    heard=$(hears "$pack/$file") verdict="(a giggle)"
  else
    heard=$(hears "$pack/$file")
    verdict=heard
    [ "$(sounds "$heard")" = "$(sounds "$(words "$text")")" ] || verdict="NOT HEARD"
    if [ "$check" = heard ]; then
      must_count=$((must_count + 1))
      if [ "$verdict" = heard ]; then heard_count=$((heard_count + 1)); else bad=$((bad + 1)); fi
    else
      verdict="($verdict)"
    fi
  fi
  level=ok
  awk -v l="$lufs" 'BEGIN { exit !(l >= -17 && l <= -15) }' || { level=OFF; bad=$((bad + 1)); }
  say "$(printf '%-20s %-28s %-30s %-9s %-9s %-14s %s' "$file" "\"$text\"" "\"$heard\"" "$verdict" "$lufs $level" "$bright" "$pitch")"
  say "$(printf '%-20s %-28s %-30s %-9s %-9s %-14s %s' '' '' "$(before "$file" 2)" '' "$(before "$file" 3)" "$(before "$file" 4)" "$(before "$file" 5)")"
done 3< "$list"
say "lines the recogniser must hear: $heard_count of $must_count heard as said ($line_count lines in all)"

# window_levels FILE: one K-weighted level (dB) per 100 ms window of FILE,
# padded with silence to 2 s so two files give the same windows.
window_levels() {
  ff -i "$1" -ac 1 -ar 44100 -af "apad=whole_dur=2,atrim=0:2,highshelf=f=1681:g=4:t=q:w=0.7071,highpass=f=38:poles=2" -c:a pcm_s16le "$tmp/k.wav"
  ffmpeg -hide_banner -loglevel error -nostdin -i "$tmp/k.wav" -f s16le - | od -An -v -td2 -w2 |
    awk '{ s += $1 * $1; n++; if (n == 4410) { printf "%.2f\n", (s > 0) ? 10 * log(s / n / 1073741824) / log(10) : -120; s = 0; n = 0 } }'
}
window_levels "$pack/spa_glitter.mp3" > "$tmp/glitter.txt"
say "voice over glitter in 100 ms windows while the word sounds (at least +6 LU):"
while IFS="|" read -r -u 3 file who take check text; do
  case $file in ''|'#'*) continue ;; esac
  [ "$who" = narrator ] && [ -f "$pack/$file" ] || continue
  window_levels "$pack/$file" > "$tmp/voice.txt"
  result=$(paste "$tmp/voice.txt" "$tmp/glitter.txt" | awk '
    { v[NR] = $1; g[NR] = $2; if ($1 > top) top = $1 } BEGIN { top = -200 }
    END {
      low = 200; n = 0
      for (i = 1; i <= NR; i++) if (v[i] > top - 15) { d = v[i] - g[i]; n++; if (d < low) { low = d; at = i } }
      printf "%.1f %d %d %s\n", low, n, (at - 1) * 100, (low >= 6) ? "ok" : "TOO CLOSE" }')
  read -r low n at verdict <<< "$result"
  say "$(printf '  %-16s lowest %+5.1f LU (window at %4d ms) over %2d windows: %s' "$file" "$low" "$at" "$n" "$verdict")"
  [ "$verdict" = ok ] || bad=$((bad + 1))
done 3< "$list"
if [ -n "$report" ]; then mkdir -p "$(dirname "$report")"; printf '%s\n' "${lines[@]}" > "$report"; fi
[ "$bad" -eq 0 ] || { echo "FAIL: $bad voice checks failed"; exit 1; }
echo "voices understood, in the pack's loudness band and clear of the glitter"
