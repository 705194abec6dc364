# The recipe of every spoken line (make-sound.sh sources it):
#   render OUT LIST NAME STATE RECORDED_DIR
# makes the line NAME of LIST (assets/sound/voices.txt) as its speaker says it.
# In this order: a recording in RECORDED_DIR under the line's name (NAME
# without its extension, .wav or .flac), as a studio would drop in a voice
# actor's take; the neural voice STATE names (tools/assets/piper-setup.sh); or,
# where that could not be had, festival's voice (praise, patient in
# sound-lib.sh). The giggle is always made here from voiced sound (giggle in
# sound-lib.sh): it has no words to read out.

# line_of LIST NAME: "who|take|recogniser|text" of the line NAME.
line_of() {
  awk -F'|' -v n="$2" '!/^#/ && $1 == n { sub(/^[^|]*\|/, ""); print; found = 1; exit } END { exit !found }' "$1"
}

render() {
  local out=$1 list=$2 name=$3 state=$4 recorded=$5 entry who take check text stem rec
  entry=$(line_of "$list" "$name") || { echo "spoken-line: $list has no line \"$name\"" >&2; return 1; }
  IFS='|' read -r who take check text <<< "$entry"
  stem=${name%.*}
  for rec in "$recorded/$stem.wav" "$recorded/$stem.flac"; do
    if [ -f "$rec" ]; then
      ff -i "$rec" -ac 1 -ar "$SOUND_RATE" -c:a pcm_s16le -fflags +bitexact -flags:a +bitexact -map_metadata -1 "$out"
      return
    fi
  done
  PIPER=
  # shellcheck disable=SC1090
  [ -f "$state" ] && source "$state"
  case $who in
    giggle) giggle "$out" "$take" ;;
    narrator) if [ -n "$PIPER" ]; then neural_praise "$out" "$text" "$take"; else praise "$out" "$text"; fi ;;
    patient) if [ -n "$PIPER" ]; then neural_patient "$out" "$text" "$take"; else patient "$out" "$text"; fi ;;
    *) echo "spoken-line: \"$name\" is said by \"$who\", who is none of narrator, patient, giggle" >&2; return 1 ;;
  esac
}
