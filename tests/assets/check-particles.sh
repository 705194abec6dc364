#!/usr/bin/env bash
# Every particle description in the pack must be usable on its own:
#  - its texture is embedded (textureImageData: base64 of a gzipped PNG) or is a
#    file of the pack (textureFileName);
#  - it ends by itself (duration > 0): the game never removes a burst, so an
#    effect that emits for ever would pile up;
#  - it keeps to at most 200 particles.
# check-particles.sh PACK_DIR
set -euo pipefail
pack=$1
value() { # file key: the text of the element after <key>KEY</key>
  awk -v k="<key>$2</key>" 'found { gsub(/^[ \t]*<[a-z]+>|<\/[a-z]+>[ \t]*$/, ""); print; exit } index($0, k) { found = 1 }' "$1"
}
bad=0 count=0
shopt -s nullglob
for f in "$pack"/*.plist; do
  name=$(basename "$f")
  count=$((count + 1))
  grep -q '<plist' "$f" && grep -q '<dict>' "$f" || { echo "BROKEN: $name is not a property list"; bad=$((bad + 1)); continue; }
  data=$(value "$f" textureImageData)
  tex=$(value "$f" textureFileName)
  if [ -n "$data" ]; then
    sig=$(printf '%s' "$data" | base64 -d 2>/dev/null | gzip -dc 2>/dev/null | od -An -tx1 -N8 | tr -d ' \n' || true)
    [ "$sig" = 89504e470d0a1a0a ] || { echo "TEXTURE: $name has textureImageData that is not a gzipped PNG"; bad=$((bad + 1)); }
  elif [ -z "$tex" ] || [ ! -f "$pack/$tex" ]; then
    echo "TEXTURE: $name names texture \"$tex\", which is not in the pack"; bad=$((bad + 1))
  fi
  duration=$(value "$f" duration)
  awk -v d="$duration" 'BEGIN { exit !(d + 0 > 0) }' || { echo "DURATION: $name emits for ever (duration \"$duration\")"; bad=$((bad + 1)); }
  max=$(value "$f" maxParticles)
  awk -v m="$max" 'BEGIN { exit !(m + 0 >= 1 && m + 0 <= 200) }' || { echo "PARTICLES: $name has maxParticles \"$max\""; bad=$((bad + 1)); }
done
echo "checked $count particle descriptions"
[ "$count" -gt 0 ] || { echo "FAIL: no particle descriptions in $pack"; exit 1; }
[ "$bad" -eq 0 ] || { echo "FAIL: $bad problems"; exit 1; }
