#!/usr/bin/env bash
# Re-makes one file of every kind the pipeline produces (a rasterised image, an
# effect, a spoken line as mp3 and as .m4a (made as AAC, stored as MP3), a WAV, the particle description with
# an embedded texture) and checks the bytes equal the pack's copy:
# check-deterministic.sh REPO_ROOT PACK_DIR [VOICE_STATE]
# VOICE_STATE is the build's tools/assets/piper-setup.sh state: the spoken lines
# are made again with the voice the pack was made with (the neural voice's
# noise is seeded by the line's take, so it too gives the same bytes).
set -euo pipefail
root=$1 pack=$2 state=${3:-/nonexistent}
tools="$root/tools/assets" assets="$root/assets"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bad=0
# Each file is made again as on a machine where none of the tools has run
# before: a new, empty home and no XDG folders. A tool that keeps state there
# and lets it change its output then differs from the pack, which a build
# made with whatever state the home had at the time.
fresh() { # command...: runs it in a home of its own
  local home
  home=$(mktemp -d "$tmp/home.XXXXXX")
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_RUNTIME_DIR HOME="$home" "$@" > /dev/null
}
compare() { # pack-name
  cmp -s "$tmp/$1" "$pack/$1" || { echo "DIFFERS: \"$1\" made again is not the same as the pack's"; bad=$((bad + 1)); }
}
again() { # pack-name command...: the command writes the file named last
  local name=$1; shift
  fresh "$@" "$tmp/$name"
  compare "$name"
}
again "Eye_surgery_Syring-1_Use.png" bash "$tools/render-svg.sh" "$assets/art/Eye_surgery_Syring-1_Use.svg"
again "spa_glitter.mp3" bash "$tools/make-sound.sh" "$assets/sound/spa_glitter.mp3.sh"
line() { # pack-name: a spoken line of voices.txt, made as the build makes it
  fresh bash "$tools/make-sound.sh" "$tools/spoken-line.sh" "$tmp/$1" "$assets/sound/voices.txt" "$1" "$state" \
    "$assets/sound/recorded"
  case $1 in *.m4a) fresh bash "$tools/mixer-form.sh" "$tmp/$1" ;; esac
  compare "$1"
}
line "Cool!.mp3"
line "Girl.m4a"
line "Girl1.m4a"
again "sissor.wav" bash "$tools/make-sound.sh" "$assets/sound/sissor.wav.sh"
fresh bash "$tools/make-particle.sh" "$assets/particles/eyebrow.plist.in" "$tmp/eyebrow.plist" "$assets/particles/particle_lash.svg"
compare "eyebrow.plist"
echo "re-made 7 files"
[ "$bad" -eq 0 ] || { echo "FAIL: $bad files are not reproducible"; exit 1; }
