# Praise voice after a finished step: "Cool!", warm and a little higher than her usual voice.
render() {
  speak "$1" "Cool!" 1.12 0.92 "highpass=f=90,aecho=0.8:0.4:35:0.06"
}
