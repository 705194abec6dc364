#!/usr/bin/env bash
# Re-makes one file of every kind the pipeline produces (a rasterised image, an
# effect, a spoken line as mp3 and as AAC, a WAV, the particle description with
# an embedded texture) and checks the bytes equal the pack's copy:
# check-deterministic.sh REPO_ROOT PACK_DIR
set -euo pipefail
root=$1 pack=$2
tools="$root/tools/assets" assets="$root/assets"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bad=0
again() { # pack-name command...
  local name=$1; shift
  "$@" "$tmp/$name" > /dev/null
  if ! cmp -s "$tmp/$name" "$pack/$name"; then echo "DIFFERS: \"$name\" made again is not the same as the pack's"; bad=$((bad + 1)); fi
}
again "Eye_surgery_Syring-1_Use.png" bash "$tools/render-svg.sh" "$assets/art/Eye_surgery_Syring-1_Use.svg"
again "spa_glitter.mp3" bash "$tools/make-sound.sh" "$assets/sound/spa_glitter.mp3.sh"
again "Cool!.mp3" bash "$tools/make-sound.sh" "$assets/sound/Cool!.mp3.sh"
again "Girl.m4a" bash "$tools/make-sound.sh" "$assets/sound/Girl.m4a.sh"
again "sissor.wav" bash "$tools/make-sound.sh" "$assets/sound/sissor.wav.sh"
bash "$tools/make-particle.sh" "$assets/particles/eyebrow.plist.in" "$tmp/eyebrow.plist" "$assets/art/particle_lash.svg"
cmp -s "$tmp/eyebrow.plist" "$pack/eyebrow.plist" || { echo "DIFFERS: \"eyebrow.plist\" made again is not the same as the pack's"; bad=$((bad + 1)); }
echo "re-made 6 files"
[ "$bad" -eq 0 ] || { echo "FAIL: $bad files are not reproducible"; exit 1; }
