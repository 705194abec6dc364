#!/usr/bin/env bash
# Writes one particle description into the pack.
#   make-particle.sh SRC OUT             copies SRC
#   make-particle.sh SRC.in OUT TEX.svg  rasterises TEX.svg and puts the PNG, gzipped
#                                        and base64-encoded, where the template says
#                                        @TEXTURE_IMAGE_DATA@ (the editors' textureImageData)
set -euo pipefail
src=$1 out=$2 tex=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$(dirname "$out")"
tmpdir=$(mktemp -d)
trap 'rm -rf "$tmpdir"' EXIT
if [ -z "$tex" ]; then
  cp "$src" "$tmpdir/out.plist"
else
  bash "$here/render-svg.sh" "$tex" "$tmpdir/tex.png"
  # -n keeps name and time out of the gzip header, so the data is the same every run.
  data=$(gzip -n -9 -c "$tmpdir/tex.png" | base64 -w0)
  grep -q '@TEXTURE_IMAGE_DATA@' "$src" || { echo "make-particle: $src has no @TEXTURE_IMAGE_DATA@" >&2; exit 1; }
  # The embed marker comment is for the build only; it does not go into the pack.
  grep -v '^<!-- embed: .* -->$' "$src" | sed "s|@TEXTURE_IMAGE_DATA@|$data|" > "$tmpdir/out.plist"
fi
mv -f "$tmpdir/out.plist" "$out"
