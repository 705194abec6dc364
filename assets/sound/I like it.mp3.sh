# Praise voice after a finished step: "I like it!"
render() {
  speak "$1" "I like it!" 1.12 0.92 "highpass=f=90,aecho=0.8:0.4:35:0.06"
}
