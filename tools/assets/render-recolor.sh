#!/usr/bin/env bash
# Makes a later patient's PNG from a recolor recipe (tools/assets/recolor-svg.py).
set -euo pipefail
recipe=$1 out=$2
tools=$(dirname "$0")
mkdir -p "$(dirname "$out")"
svg="$out.recolor.$$.svg"
trap 'rm -f "$svg"' EXIT
python3 "$tools/recolor-svg.py" "$recipe" "$svg"
bash "$tools/render-svg.sh" "$svg" "$out"
