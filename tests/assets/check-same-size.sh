#!/usr/bin/env bash
# Sprites that swap their image (texture changes, frame animations) keep the
# rectangle of their first image, so every image of a group must have the same
# pixel size: check-same-size.sh GROUPS PACK_DIR
# GROUPS: one group a line, file names separated by "|"; # starts a comment.
set -euo pipefail
groups=$1 pack=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/assets/png-size.sh"
bad=0 count=0
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%%#*}
  [[ $line =~ [^[:space:]] ]] || continue
  IFS='|' read -ra names <<< "$line"
  first="" first_size=""
  for n in "${names[@]}"; do
    n=$(sed -E 's/^[[:space:]]+|[[:space:]]+$//g' <<< "$n")
    if [ ! -f "$pack/$n" ]; then echo "MISSING: \"$n\""; bad=$((bad + 1)); continue; fi
    size=$(png_size "$pack/$n")
    if [ -z "$first" ]; then first=$n first_size=$size
    elif [ "$size" != "$first_size" ]; then
      echo "SIZE: \"$n\" is ${size/ /x}, but \"$first\" it swaps with is ${first_size/ /x}"
      bad=$((bad + 1))
    fi
  done
  count=$((count + 1))
done < "$groups"
echo "checked $count groups of swapped images"
[ "$bad" -eq 0 ] || { echo "FAIL: $bad problems"; exit 1; }
