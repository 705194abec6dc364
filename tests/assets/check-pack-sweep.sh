#!/usr/bin/env bash
# The pack check removes what an earlier build listed and the pack list has
# dropped, and nothing else: not a file it never listed, not a path.
set -euo pipefail
check=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/pack" "$dir/outside"
printf 'a.png\nb.png\n' > "$dir/pack-files"
for f in a.png b.png gone.png mine.txt; do echo x > "$dir/pack/$f"; done
echo x > "$dir/outside/kept.png"
# The previous build's list: it made gone.png, and (as if tampered with) names a path.
printf 'a.png\nb.png\ngone.png\n../outside/kept.png\n' > "$dir/stamp"
bash "$check" "$dir/pack-files" "$dir/pack" "$dir/stamp" 2> "$dir/log"
fail=0
[ ! -e "$dir/pack/gone.png" ] || { echo "FAIL: a dropped entry stayed in the pack"; fail=1; }
for f in a.png b.png mine.txt; do [ -e "$dir/pack/$f" ] || { echo "FAIL: $f was removed"; fail=1; }; done
[ -e "$dir/outside/kept.png" ] || { echo "FAIL: a path in the list reached outside the pack"; fail=1; }
grep -q 'removed "gone.png"' "$dir/log" || { echo "FAIL: the removal was not logged"; fail=1; }
[ "$(cat "$dir/stamp")" = "$(printf 'a.png\nb.png')" ] || { echo "FAIL: the new list is not the pack list"; fail=1; }
# A missing entry still fails the check, and removes nothing.
echo x > "$dir/pack/b.png"; rm "$dir/pack/a.png"
printf 'a.png\nb.png\nold.png\n' > "$dir/stamp"; echo x > "$dir/pack/old.png"
if bash "$check" "$dir/pack-files" "$dir/pack" "$dir/stamp" 2>/dev/null; then echo "FAIL: a missing entry passed"; fail=1; fi
[ -e "$dir/pack/old.png" ] || { echo "FAIL: a failed check removed files"; fail=1; }
[ $fail = 0 ] && echo "pack sweep: ok"
exit $fail
