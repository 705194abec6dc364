#!/usr/bin/env bash
# The include layers: every quoted include of src/ and tools/ must follow an
# allowed arrow, so no lower folder includes a higher one. From low to high:
#
#   engine  <  platform (interface, then backends)  <  testing (scripts)
#   engine, platform  <  game/core  <  game/panels  <  game/surgery, game/screens  <  game/app
#   everything  <  main (one per target), tools
#
# Besides the folders, two rules keep screens apart: a file of game/screens
# includes no other screen's header, and a file of a surgery scene folder
# (every folder under game/surgery) no other scene's header; a scene reaches
# another screen through game/core/navigation.h.
#
# usage: check-layers.sh [ROOT]     (default: this checkout)
# Prints one line per include that breaks a rule and exits 1 if any does.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

# Arrows: files whose path matches the first column may include paths that
# match one of the patterns after it (extended regular expressions). The
# first row whose file pattern matches decides. An include without a slash
# is a file of the same folder and always allowed.
arrows() {
    cat <<'ARROWS'
^src/engine/                   ^engine/
^src/platform/[^/]+$           ^engine/ ^platform/[^/]+$
^src/platform/                 ^engine/ ^platform/
^src/testing/                  ^engine/ ^platform/ ^testing/
^src/game/core/                ^engine/ ^platform/[^/]+$ ^platform/android/ ^game/core/
^src/game/panels/              ^engine/ ^platform/[^/]+$ ^game/core/ ^game/panels/
^src/game/surgery/             ^engine/ ^platform/[^/]+$ ^game/core/ ^game/panels/ ^game/surgery/
^src/game/screens/             ^engine/ ^platform/[^/]+$ ^game/core/ ^game/panels/ ^game/screens/
^src/game/app/                 ^engine/ ^platform/[^/]+$ ^game/
^src/main/                     ^engine/ ^platform/ ^game/app/ ^testing/
^tools/sim/                    ^engine/ ^platform/[^/]+$ ^platform/headless/ ^platform/sdl_render/ ^platform/files/ ^game/app/ ^testing/ ^sim/
^tools/gles2/                  ^engine/ ^platform/ ^game/app/ ^testing/ ^sim/ ^gles2/
ARROWS
}

# Folders whose files may include, of their own folder, only their own
# class's header ("Name.h" from Name.cpp or Name_procedure.cpp).
own_header_only='^src/game/surgery/[^/]+/[^/]+$|^src/game/screens/[^/]+$'

mapfile -t rules < <(arrows)
bad=0
current="" allowed=() stem="" dir=""
while IFS=: read -r file line text; do
    if [ "$file" != "$current" ]; then
        current=$file allowed=()
        for r in "${rules[@]}"; do
            read -r -a parts <<<"$r"
            if [[ $file =~ ${parts[0]} ]]; then allowed=("${parts[@]:1}"); break; fi
        done
        stem=${file##*/}; stem=${stem%.*}; stem=${stem%_procedure}
        dir=${file%/*}; dir=${dir#src/}
    fi
    [ ${#allowed[@]} -gt 0 ] || continue
    inc=${text#*\"}; inc=${inc%%\"*}
    [[ $inc == */* ]] || continue
    ok=0
    for a in "${allowed[@]}"; do [[ $inc =~ $a ]] && ok=1 && break; done
    if [ $ok -eq 0 ]; then
        echo "$file:$line: includes $inc, which its layer may not see (allowed: ${allowed[*]})"
        bad=$((bad + 1))
    elif [[ $file =~ $own_header_only ]] && [ "${inc%/*}" = "$dir" ]; then
        header=${inc##*/}; header=${header%.*}
        if [ "$header" != "$stem" ]; then
            echo "$file:$line: includes $inc, another screen's header (go through game/core/navigation.h)"
            bad=$((bad + 1))
        fi
    fi
done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src tools | sort -t: -k1,1 -k2,2n)

if [ $bad -ne 0 ]; then
    echo "include layers: $bad include(s) break the layers"
    exit 1
fi
echo "include layers: every include follows an allowed arrow"
