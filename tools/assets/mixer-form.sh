#!/usr/bin/env bash
# Re-encodes an AAC sound of the pack (FILE.m4a, as make-sound.sh writes it)
# in place as MP3, keeping its name: mixer-form.sh FILE.
# The game asks for the two patient voices by their .m4a names. Every decoder
# it meets reads MP3 whatever the name says (SDL_mixer and the browsers look
# at the bytes), while AAC would take FFmpeg into the desktop build only for
# these two files. Bit-exact flags and no metadata, so the same input gives
# the same bytes.
set -euo pipefail
file=$1
tmp=$(mktemp --suffix=.mp3)
trap 'rm -f "$tmp"' EXIT
ffmpeg -nostdin -loglevel error -y -i "$file" -c:a libmp3lame -b:a 128k -id3v2_version 0 \
  -fflags +bitexact -flags:a +bitexact -map_metadata -1 -map_chapters -1 "$tmp"
[ -s "$tmp" ] || { echo "mixer-form: nothing came out of $file" >&2; exit 1; }
mv -f "$tmp" "$file"
