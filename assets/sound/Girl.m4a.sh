# The patient at a stitch (first and third): a small "Ouch!", more surprised than hurt. Pitched up five semitones (formants too), so it is the child speaking.
render() {
  speak "$1" "Ouch!" 1.335 1.0 "highpass=f=140"
}
