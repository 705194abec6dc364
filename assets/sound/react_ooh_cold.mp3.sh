# The patient as the cream goes on the eye: "Ooh, cold!", in the child's voice, over before the burst.
render() {
  patient "$1" "Ooh, cold!"
}
