#!/usr/bin/env bash
# Makes one sound of the pack: make-sound.sh RECIPE OUT.
# RECIPE (assets/sound/<file>.sh) defines render(), which writes a WAV to the
# path it is given; this script encodes it into OUT's format by its extension:
# .mp3 via libmp3lame, .m4a as AAC, .wav as 16-bit PCM. Bit-exact flags and no
# metadata, so the same recipe gives the same bytes.
set -euo pipefail
recipe=$1 out=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=sound-lib.sh
source "$here/sound-lib.sh"
# shellcheck disable=SC1090
source "$recipe"
declare -F render > /dev/null || { echo "make-sound: $recipe defines no render()" >&2; exit 1; }

mkdir -p "$(dirname "$out")"
tmpdir=$(mktemp -d)
trap 'rm -rf "$tmpdir"' EXIT
render "$tmpdir/raw.wav"
[ -s "$tmpdir/raw.wav" ] || { echo "make-sound: $recipe rendered nothing" >&2; exit 1; }

exact=(-fflags +bitexact -flags:a +bitexact -map_metadata -1 -map_chapters -1)
case $out in
  *.mp3) ff -i "$tmpdir/raw.wav" -c:a libmp3lame -b:a 96k -id3v2_version 0 "${exact[@]}" "$tmpdir/enc.mp3"; enc=enc.mp3 ;;
  *.m4a) ff -i "$tmpdir/raw.wav" -c:a aac -b:a 96k "${exact[@]}" "$tmpdir/enc.m4a"; enc=enc.m4a ;;
  *.wav) ff -i "$tmpdir/raw.wav" -c:a pcm_s16le "${exact[@]}" "$tmpdir/enc.wav"; enc=enc.wav ;;
  *) echo "make-sound: no encoder for $out" >&2; exit 1 ;;
esac
mv -f "$tmpdir/$enc" "$out"
