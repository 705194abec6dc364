#!/usr/bin/env bash
# Gets the neural voice the pack's spoken lines are made with, as a user's
# machine would: Piper (piper-tts, pinned in piper-requirements.txt) in a
# virtual environment under the build folder, and its voices fetched by name
# from the model hub (rhasspy/piper-voices, into the hub's own cache; the
# HF_HUB_* and HF_HOME settings of the caller apply). Nothing of either is
# committed.
#   piper-setup.sh DIR STATE [off]
# DIR holds the environment (DIR/venv); STATE is written as a file the spoken
# line recipe sources: the Python and the voices' model files, or, when any of
# it cannot be had (no package index, no hub, a build told "off"), why not.
# Then the pack speaks with festival's voice as before, and this says so in
# one line; the build goes on.
set -uo pipefail
dir=$1 state=$2 mode=${3:-on}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The voices the pack speaks with (see assets/sound/voices.txt for who says what).
NARRATOR_VOICE=en_US-ljspeech-medium
PATIENT_VOICE=en_US-ljspeech-medium
mkdir -p "$dir" "$(dirname "$state")"
log="$dir/setup.log"
: > "$log"

fallback() {
  printf 'PIPER=\nPIPER_WHY=%q\n' "$1" > "$state"
  echo "voices: no neural voice ($1); the spoken lines use festival's voice. The README's 'Voices' says how to get Piper's."
  exit 0
}
[ "$mode" = off ] && fallback "KELMORA_NEURAL_VOICES is OFF"

venv="$dir/venv"
want=$(sha256sum "$here/piper-requirements.txt" | cut -c1-16)
if [ "$(cat "$venv/.requirements" 2>/dev/null)" != "$want" ]; then
  rm -rf "$venv"
  python3 -m venv "$venv" >> "$log" 2>&1 || fallback "python3 -m venv failed, see $log"
  "$venv/bin/python" -m pip install --disable-pip-version-check -q -r "$here/piper-requirements.txt" >> "$log" 2>&1 ||
    fallback "pip could not install piper-tts, see $log"
  echo "$want" > "$venv/.requirements"
fi

# hub_voice NAME: the local path of NAME's model (and its .json beside it),
# fetched from the hub unless its cache already holds this revision.
models=$("$venv/bin/python" - "$NARRATOR_VOICE" "$PATIENT_VOICE" 2>> "$log" <<'PY'
import sys
from huggingface_hub import hf_hub_download
for name in sys.argv[1:]:
    lang, speaker, quality = name.split("-")
    folder = f"{lang.split('_')[0]}/{lang}/{speaker}/{quality}"
    path = hf_hub_download("rhasspy/piper-voices", f"{folder}/{name}.onnx")
    hf_hub_download("rhasspy/piper-voices", f"{folder}/{name}.onnx.json")
    print(path)
PY
) || fallback "the voice could not be fetched from the model hub (rhasspy/piper-voices), see $log"
{ read -r narrator; read -r patient; } <<< "$models"
{
  printf 'PIPER=%q\n' "$venv/bin/python"
  printf 'PIPER_NARRATOR=%q\nPIPER_PATIENT=%q\n' "$narrator" "$patient"
  printf 'PIPER_VOICES=%q\n' "narrator $NARRATOR_VOICE, patient $PATIENT_VOICE"
} > "$state.new"
mv -f "$state.new" "$state"
echo "voices: Piper's $NARRATOR_VOICE speaks the lines (the patient's raised)"
