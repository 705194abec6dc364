# Praise voice after a finished step: "Perfect!"
render() {
  speak "$1" "Perfect!" 1.12 0.92 "highpass=f=90,aecho=0.8:0.4:35:0.06"
}
