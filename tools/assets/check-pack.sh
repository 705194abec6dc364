#!/usr/bin/env bash
# Fails the build when a manifest entry did not come out of the pipeline as a
# non-empty file; names every such entry. Touches STAMP on success.
set -euo pipefail
manifest=$1 pack=$2 stamp=$3
missing=0
while IFS= read -r name || [ -n "$name" ]; do
  name=${name%$'\r'}
  case $name in ''|'#'*) continue ;; esac
  if [ ! -s "$pack/$name" ]; then
    echo "asset pack: manifest entry not produced: \"$name\"" >&2
    missing=$((missing + 1))
  fi
done < "$manifest"
if [ "$missing" -gt 0 ]; then
  echo "asset pack: $missing manifest entries missing from $pack" >&2
  exit 1
fi
mkdir -p "$(dirname "$stamp")"
: > "$stamp"
