#!/usr/bin/env bash
# Fails the build when a manifest entry did not come out of the pipeline as a
# non-empty file; names every such entry. On success, writes STAMP with the
# entries it checked, and removes from the pack what the previous STAMP
# listed and the manifest no longer does, so a dropped entry does not linger
# in an incremental build. Only files this step itself listed are removed.
set -euo pipefail
manifest=$1 pack=$2 stamp=$3
missing=0
entries=()
while IFS= read -r name || [ -n "$name" ]; do
  name=${name%$'\r'}
  case $name in ''|'#'*) continue ;; esac
  entries+=("$name")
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
listed=$(mktemp)
trap 'rm -f "$listed"' EXIT
printf '%s\n' "${entries[@]}" | sort -u > "$listed"
if [ -f "$stamp" ]; then
  sort -u "$stamp" | comm -23 - "$listed" | while IFS= read -r gone; do
    case $gone in */*|.*|'') continue ;; esac  # plain names only, never a path
    if [ -f "$pack/$gone" ]; then
      rm -f "$pack/$gone"
      echo "asset pack: removed \"$gone\", no longer in the manifest" >&2
    fi
  done
fi
cp "$listed" "$stamp"
