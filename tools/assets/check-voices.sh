#!/usr/bin/env bash
# Whether a child can understand the voices, as far as a machine can tell.
#   check-voices.sh PACK_DIR [REPORT]
# 1. Every voice of the pack goes through a speech recogniser (pocketsphinx with
#    its general US English model, no word list given to it) and the words it
#    hears are printed. At least 4 of the 5 praise words and the patient's
#    "Thank you!" must be heard as said.
# 2. The praise plays at the same instant as the celebration glitter, at the
#    same gain. In every 100 ms window in which the word sounds (within 15 dB of
#    its loudest window), the word must be at least 6 LU louder than the glitter
#    (K-weighted power, the weighting of EBU R128 loudness).
set -euo pipefail
pack=$1 report=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/sound-lib.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
lines=()
say() { lines+=("$1"); echo "$1"; }
bad=0

# hears FILE: the words the recogniser hears, lower case, on one line.
hears() {
  ff -i "$1" -ac 1 -ar 16000 -c:a pcm_s16le "$tmp/16k.wav"
  pocketsphinx_continuous -infile "$tmp/16k.wav" -logfn /dev/null 2> /dev/null | tr '\n' ' ' | sed 's/  */ /g; s/ $//'
}
# words TEXT: TEXT in lower case, without punctuation.
words() { printf '%s' "$1" | tr 'A-Z' 'a-z' | tr -cd 'a-z \n' | sed 's/  */ /g; s/^ //; s/ $//'; }

# file|what it says|must it be heard (praise, thanks) or only printed (patient lines)
voices=(
  "Cool!.mp3|Cool!|praise"
  "Fantastic!.mp3|Fantastic!|praise"
  "I like it.mp3|I like it!|praise"
  "Perfect.mp3|Perfect!|praise"
  "nice.mp3|Nice!|praise"
  "thank_you.mp3|Thank you!|must"
  "Girl.m4a|That tickles!|must"
  "Girl1.m4a|Hee hee hee! (a giggle)|shown"
)
praise_heard=0 praise_count=0
say "$(printf '%-16s %-24s %-26s %s' voice says 'recogniser hears' verdict)"
for v in "${voices[@]}"; do
  IFS='|' read -r file text kind <<< "$v"
  [ -f "$pack/$file" ] || { say "MISSING: $file"; bad=$((bad + 1)); continue; }
  heard=$(hears "$pack/$file")
  want=$(words "$text")
  verdict=heard
  [ "$heard" = "$want" ] || verdict="not heard"
  [ "$kind" = shown ] && verdict="($verdict; printed only)"
  if [ "$kind" = praise ]; then
    praise_count=$((praise_count + 1))
    [ "$verdict" = heard ] && praise_heard=$((praise_heard + 1))
  fi
  [ "$kind" = must ] && [ "$verdict" != heard ] && bad=$((bad + 1))
  say "$(printf '%-16s %-24s %-26s %s' "$file" "\"$text\"" "\"$heard\"" "$verdict")"
done
say "praise words heard: $praise_heard of $praise_count (at least 4)"
[ "$praise_heard" -ge 4 ] || bad=$((bad + 1))

# window_levels FILE: one K-weighted level (dB) per 100 ms window of FILE,
# padded with silence to 2 s so two files give the same windows.
window_levels() {
  ff -i "$1" -ac 1 -ar 44100 -af "apad=whole_dur=2,atrim=0:2,highshelf=f=1681:g=4:t=q:w=0.7071,highpass=f=38:poles=2" -c:a pcm_s16le "$tmp/k.wav"
  ffmpeg -hide_banner -loglevel error -nostdin -i "$tmp/k.wav" -f s16le - | od -An -v -td2 -w2 |
    awk '{ s += $1 * $1; n++; if (n == 4410) { printf "%.2f\n", (s > 0) ? 10 * log(s / n / 1073741824) / log(10) : -120; s = 0; n = 0 } }'
}
window_levels "$pack/spa_glitter.mp3" > "$tmp/glitter.txt"
say "voice over glitter in 100 ms windows while the word sounds (at least +6 LU):"
for v in "${voices[@]:0:5}"; do
  IFS='|' read -r file text kind <<< "$v"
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
done
if [ -n "$report" ]; then mkdir -p "$(dirname "$report")"; printf '%s\n' "${lines[@]}" > "$report"; fi
[ "$bad" -eq 0 ] || { echo "FAIL: $bad voice checks failed"; exit 1; }
echo "voices understood and clear of the glitter"
