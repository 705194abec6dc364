# The patient at the end of a surgery, happy with the result: "Thank you!", in the child's voice.
render() {
  patient "$1" "Thank you!"
}
