#!/usr/bin/env bash
# Fetches Debian's source packages of the C libraries the browser build needs
# (Debian ships them only as x86 binaries) and unpacks them into DIR:
#   DIR/src/zlib  DIR/src/tinyxml2
# The sources come through apt from the machine's own Debian archive, with a
# deb-src list kept inside DIR; nothing is written to the system's apt state.
# A second run with the folders in place does nothing.
set -euo pipefail
dir=$(realpath -m "${1:?usage: web-deps.sh DIR}")
packages=(zlib tinyxml2)

done_all=1
for p in "${packages[@]}"; do [ -d "$dir/src/$p" ] || done_all=0; done
[ "$done_all" = 1 ] && exit 0

mkdir -p "$dir/apt/lists/partial" "$dir/download" "$dir/src"
# The machine's own Debian archive (its first source entry: the main
# archive, whose pool holds the released sources), as a deb-src list.
. /etc/os-release
suite=${VERSION_CODENAME:?no Debian codename in /etc/os-release}
uri=http://deb.debian.org/debian
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  first=$(awk 'BEGIN{RS=""} NR==1' /etc/apt/sources.list.d/debian.sources)
  uri=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' <<<"$first")
  keyring=$(sed -n 's/^Signed-By: *//p' <<<"$first")
fi
parts_dir="$dir/apt/parts"
rm -rf "$parts_dir" && mkdir -p "$parts_dir"
printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
  "$uri" "$suite" "$keyring" >"$parts_dir/debian-src.sources"
list=/dev/null
apt_opts=(-o "Dir::Etc::SourceList=$list" -o "Dir::Etc::SourceParts=$parts_dir"
          -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache" -o "Debug::NoLocking=1")
mkdir -p "$dir/apt/cache/archives/partial"
apt-get "${apt_opts[@]}" -qq update
for p in "${packages[@]}"; do
  [ -d "$dir/src/$p" ] && continue
  rm -rf "$dir/download/$p" && mkdir -p "$dir/download/$p"
  (cd "$dir/download/$p" && apt-get "${apt_opts[@]}" -qq source --download-only "$p")
  dsc=$(ls "$dir/download/$p"/*.dsc | head -1)
  # Debian's patches applied, exactly as the distribution builds it.
  dpkg-source --no-check -x "$dsc" "$dir/src/$p.tmp" >/dev/null
  mv "$dir/src/$p.tmp" "$dir/src/$p"
  rm -f "$dir/src/"*.orig.tar.*
  echo "web-deps: $(basename "$dsc" .dsc) unpacked in $dir/src/$p"
done
