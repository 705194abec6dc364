#!/usr/bin/env bash
# Where a spoken line comes from, when the neural voice is not there:
#   check-spoken-line-sources.sh REPO_ROOT
# 1. Piper that cannot be installed (a python3 whose venv fails) or a build
#    told "off": the setup says so in one line, exits 0 and leaves a state in
#    which a line is spoken by festival's voice, still heard as said.
# 2. A recording placed under a line's name takes the line's place.
set -euo pipefail
root=$1
tools="$root/tools/assets" list="$root/assets/sound/voices.txt"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bad=0
fail() { echo "FAIL: $1"; bad=$((bad + 1)); }
hears() {
  ffmpeg -hide_banner -loglevel error -nostdin -y -i "$1" -af "adelay=300,apad=pad_dur=0.3" -ac 1 -ar 16000 -c:a pcm_s16le "$tmp/16k.wav"
  pocketsphinx_continuous -infile "$tmp/16k.wav" -logfn /dev/null 2> /dev/null < /dev/null | tr '\n' ' ' | sed 's/  */ /g; s/^ //; s/ $//'
}

mkdir -p "$tmp/bin"
printf '#!/bin/sh\necho "no venv here" >&2\nexit 1\n' > "$tmp/bin/python3"
chmod +x "$tmp/bin/python3"
for how in "no-venv" "off"; do
  rm -rf "$tmp/piper"
  if [ "$how" = off ]; then out=$(bash "$tools/piper-setup.sh" "$tmp/piper" "$tmp/state.sh" off)
  else out=$(PATH="$tmp/bin:$PATH" bash "$tools/piper-setup.sh" "$tmp/piper" "$tmp/state.sh"); fi || fail "$how: the setup failed the build"
  echo "$how: $out"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "$how: the setup said more than one line"
  case $out in "voices: no neural voice"*README*) ;; *) fail "$how: the line does not say the voice is missing and where to look" ;; esac
  ( source "$tmp/state.sh"; [ -z "$PIPER" ] ) || fail "$how: the state names a voice"
done
bash "$tools/make-sound.sh" "$tools/spoken-line.sh" "$tmp/Perfect.mp3" "$list" "Perfect.mp3" "$tmp/state.sh" "$tmp/recorded"
heard=$(hears "$tmp/Perfect.mp3")
echo "festival's \"Perfect!\": the recogniser hears \"$heard\""
[ "$heard" = perfect ] || fail "the fallback voice's \"Perfect!\" is heard as \"$heard\""

# A recording: one second of a 660 Hz tone under Perfect's name.
mkdir -p "$tmp/recorded"
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "sine=frequency=660:duration=1:sample_rate=48000" "$tmp/recorded/Perfect.wav"
bash "$tools/make-sound.sh" "$tools/spoken-line.sh" "$tmp/Perfect.mp3" "$list" "Perfect.mp3" "$tmp/state.sh" "$tmp/recorded"
length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$tmp/Perfect.mp3")
band() { ffmpeg -hide_banner -nostats -nostdin -i "$tmp/Perfect.mp3" -af "$1,astats=measure_perchannel=none:measure_overall=RMS_level" -f null - 2>&1 |
  awk '/RMS level dB:/ { r = $NF } END { print r }'; }
tone=$(band "bandpass=f=660:width_type=h:w=100") rest=$(band "highpass=f=2000,highpass=f=2000,highpass=f=2000,highpass=f=2000")
echo "with recorded/Perfect.wav: $length s, the 660 Hz band at $tone dB, above 2 kHz $rest dB"
awk -v l="$length" 'BEGIN { exit !(l > 0.95 && l < 1.1) }' || fail "the recording's line is $length s, not its 1 s"
awk -v t="$tone" -v r="$rest" 'BEGIN { exit !(t - r > 30) }' || fail "the line made is not the recording (tone $tone dB, rest $rest dB)"
[ "$bad" -eq 0 ] || exit 1
echo "without the neural voice the lines fall back to festival's, and a recording takes a line's place"
