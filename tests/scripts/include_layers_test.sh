#!/usr/bin/env bash
# The include-layer check: the checkout passes it, and each upward include
# planted in a copy of the sources makes it fail, naming the file.
# usage: include_layers_test.sh REPO_ROOT
set -uo pipefail
repo=$1
check="$repo/scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

problems=0
fail() { echo "FAILED: $1"; problems=$((problems + 1)); }

if ! out=$(bash "$check" "$repo" 2>&1); then
    fail "the checkout itself breaks the layers:"
    printf '%s\n' "$out"
fi

# file that gets the include | the include planted in it
cases=(
    "src/game/panels/Setting_Playarea.cpp|game/screens/Level_Screen.h"
    "src/game/surgery/surgery_scene.cpp|game/screens/Level_Screen.h"
    "src/game/screens/Main_Screen.cpp|game/screens/Level_Screen.h"
    "src/game/screens/Level_Screen.cpp|game/surgery/face/Face_SurgeryView.h"
    "src/game/surgery/eye/Eye_SurgeryView.cpp|game/surgery/eye/Eye_SurgeryView_ZOOM.h"
    "src/game/surgery/lips/Lips_SurgeryView.cpp|game/surgery/lips/Lips_SurgeryView_ZOOM.h"
    "src/game/core/game_state.cpp|game/panels/Setting_Playarea.h"
    "src/game/core/navigation.cpp|game/app/screen_registry.h"
    "src/engine/node.cpp|platform/platform.h"
    "src/platform/game_loop.cpp|platform/sdl/sdl_platform.h"
    "src/platform/sdl/sdl_platform.cpp|game/app/app_delegate.h"
    "src/testing/script_player.cpp|game/app/app_delegate.h"
    "src/main/web/main.cpp|sim/sim.h"
    "tools/sim/shot.cpp|platform/sdl/sdl_platform.h"
)
for c in "${cases[@]}"; do
    file=${c%%|*}; inc=${c#*|}
    rm -rf "$work/tree"; mkdir -p "$work/tree"
    cp -r "$repo/src" "$repo/tools" "$work/tree/"
    if [ ! -f "$work/tree/$file" ]; then fail "case file $file is gone: update this table"; continue; fi
    printf '#include "%s"\n' "$inc" >> "$work/tree/$file"
    if out=$(bash "$check" "$work/tree" 2>&1); then
        fail "$file including $inc passed the check"
    # A here-string, not a pipe: grep -q leaves as soon as it matches, and under
    # pipefail the writer's broken pipe would count as a miss.
    elif ! grep -q "^$file:[0-9]*: includes $inc" <<< "$out"; then
        fail "$file including $inc failed the check without naming that include:"
        printf '%s\n' "$out"
    fi
done

if [ "$problems" -ne 0 ]; then exit 1; fi
echo "include layers: the checkout passes and all ${#cases[@]} planted upward includes are caught"
