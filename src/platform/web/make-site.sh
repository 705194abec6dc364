#!/usr/bin/env bash
# Puts the page around the compiled game: make-site.sh PAGE_DIR SITE_DIR PACK_DIR ART_DIR
#   copies the page files, renders the install icons from our art, and writes
#   the service worker with the list of every file to keep for offline play
#   and a version that changes whenever any of them does.
set -euo pipefail
page=$1 site=$2 pack=$3 art=$4
mkdir -p "$site/icons"
for f in "$page"/*; do
  [ "$(basename "$f")" = sw.js ] && continue
  cp "$f" "$site/"
done
# The start screen's art, straight from the pack.
cp "$pack/Kelmora.png" "$site/logo.png"
cp "$pack/Main_screen_Character.png" "$site/character.png"
# Square icons: the patient on the title's teal, centred.
for size in 192 512; do
  out="$site/icons/icon-$size.png"
  if [ ! -f "$out" ] || [ "$art/Main_screen_Character.svg" -nt "$out" ]; then
    inner=$((size * 80 / 100))
    rsvg-convert -a -h "$inner" --page-width "$size" --page-height "$size" \
      --left $(( (size - inner * 360 / 494) / 2 )) --top $(( (size - inner) / 2 )) \
      --background-color '#bfeee6' "$art/Main_screen_Character.svg" -o "$out"
  fi
done
# Everything the page needs, relative to the site folder.
cd "$site"
files=(./ index.html page.css page.js audio.js host.js manifest.webmanifest kelmora.js kelmora.wasm kelmora.data
       logo.png character.png icons/icon-192.png icons/icon-512.png)
for f in "${files[@]}"; do
  [ "$f" = ./ ] || [ -f "$f" ] || { echo "make-site: $f missing" >&2; exit 1; }
done
version=$(cat "${files[@]:1}" | sha256sum | cut -c1-16)
list=$(printf "'%s', " "${files[@]}")
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|${list%, }|" "$page/sw.js" >sw.js
