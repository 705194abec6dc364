# The patient as the tissue wipes: "Hee hee, that tickles!", in the child's voice.
render() {
  patient "$1" "Hee hee, that tickles!"
}
