# The patient at a stitch (second and fourth): a giggle, "Hee hee hee!", in the child's voice.
render() {
  patient "$1" "Hee hee hee!"
}
