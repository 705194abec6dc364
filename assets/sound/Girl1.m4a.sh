# The patient at a stitch (second and fourth): a giggle, "Hee hee! That tickles!", in the same child voice.
render() {
  speak "$1" "Hee hee! That tickles!" 1.335 1.05 "highpass=f=140"
}
