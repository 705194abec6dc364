# Picking a tool up or pressing it: a quick falling "bloop".
render() {
  synth "$1" 0.14 '0.7*sin(2*PI*(1500*t-4000*t*t))*min(1,t*900)*exp(-28*t)' "volume=1.3"
}
