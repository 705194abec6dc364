#!/usr/bin/env bash
# Fails the build when a pack file did not come out of the pipeline as a
# non-empty file; names every such file. Touches STAMP on success.
#   check-pack.sh PACK_FILES PACK_DIR STAMP   (PACK_FILES: one name a line)
set -euo pipefail
list=$1 pack=$2 stamp=$3
missing=0
while IFS= read -r name || [ -n "$name" ]; do
  name=${name%$'\r'}
  case $name in ''|'#'*) continue ;; esac
  if [ ! -s "$pack/$name" ]; then
    echo "asset pack: not produced: \"$name\"" >&2
    missing=$((missing + 1))
  fi
done < "$list"
if [ "$missing" -gt 0 ]; then
  echo "asset pack: $missing files missing from $pack" >&2
  exit 1
fi
mkdir -p "$(dirname "$stamp")"
: > "$stamp"
