#!/usr/bin/env bash
# Fails the build when a pack file did not come out of the pipeline as a
# non-empty file; names every such file. On success, writes STAMP with the
# names it checked, and removes from the pack what the previous STAMP listed
# and PACK_FILES no longer does, so a file whose source is gone does not
# linger in an incremental build. Only files this step itself listed are removed.
#   check-pack.sh PACK_FILES PACK_DIR STAMP   (PACK_FILES: one name a line)
set -euo pipefail
list=$1 pack=$2 stamp=$3
missing=0
entries=()
while IFS= read -r name || [ -n "$name" ]; do
  name=${name%$'\r'}
  case $name in ''|'#'*) continue ;; esac
  entries+=("$name")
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
listed=$(mktemp)
trap 'rm -f "$listed"' EXIT
printf '%s\n' "${entries[@]}" | sort -u > "$listed"
if [ -f "$stamp" ]; then
  sort -u "$stamp" | comm -23 - "$listed" | while IFS= read -r gone; do
    case $gone in */*|.*|'') continue ;; esac  # plain names only, never a path
    if [ -f "$pack/$gone" ]; then
      rm -f "$pack/$gone"
      echo "asset pack: removed \"$gone\", its source is gone" >&2
    fi
  done
fi
cp "$listed" "$stamp"
