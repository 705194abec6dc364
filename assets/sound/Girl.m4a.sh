# The patient at a stitch (first and third): "That tickles!", in the child's voice.
render() {
  patient "$1" "That tickles!"
}
