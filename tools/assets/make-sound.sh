#!/usr/bin/env bash
# Makes one sound of the pack: make-sound.sh RECIPE OUT [ARG...].
# RECIPE (assets/sound/<file>.sh, or tools/assets/spoken-line.sh for the lines
# of assets/sound/voices.txt) defines render(), which writes a WAV to the path
# it is given first (the ARGs follow it); this script brings it to the pack's loudness (sound-lib.sh's
# level) and encodes it into OUT's format by its extension: .mp3 via libmp3lame,
# .m4a as AAC, .wav as 16-bit PCM. Bit-exact flags and no metadata, so the same
# recipe gives the same bytes.
set -euo pipefail
recipe=$1 out=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=sound-lib.sh
source "$here/sound-lib.sh"
# shellcheck disable=SC1090
source "$recipe"
declare -F render > /dev/null || { echo "make-sound: $recipe defines no render()" >&2; exit 1; }

mkdir -p "$(dirname "$out")"
tmpdir=$(mktemp -d)
trap 'rm -rf "$tmpdir"' EXIT
# The tools get a home of their own, empty every time. What they find in a
# user's home (a ~/.festivalrc, state an earlier run left there) must not change
# the sound: the first run on a fresh machine has to give the same bytes as
# every later one. (The audio library under espeak-ng, for one, made a random
# name there on its first run and so moved the voice's noise generator.)
export HOME="$tmpdir/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_RUNTIME_DIR
render "$tmpdir/raw.wav" "$@"
[ -s "$tmpdir/raw.wav" ] || { echo "make-sound: $recipe rendered nothing" >&2; exit 1; }
level "$tmpdir/raw.wav" "$tmpdir/level.wav" "$(loudness_target "$(basename "$out")")"

exact=(-fflags +bitexact -flags:a +bitexact -map_metadata -1 -map_chapters -1)
case $out in
  *.mp3) ff -i "$tmpdir/level.wav" -c:a libmp3lame -b:a 96k -id3v2_version 0 "${exact[@]}" "$tmpdir/enc.mp3"; enc=enc.mp3 ;;
  *.m4a) ff -i "$tmpdir/level.wav" -c:a aac -b:a 96k "${exact[@]}" "$tmpdir/enc.m4a"; enc=enc.m4a ;;
  *.wav) ff -i "$tmpdir/level.wav" -c:a pcm_s16le "${exact[@]}" "$tmpdir/enc.wav"; enc=enc.wav ;;
  *) echo "make-sound: no encoder for $out" >&2; exit 1 ;;
esac
mv -f "$tmpdir/$enc" "$out"
