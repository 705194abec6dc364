# Picking a tool up or pressing it: a quick falling "bloop", its last 30 ms
# faded so it ends in silence rather than mid-wave.
render() {
  synth "$1" 0.14 '0.7*sin(2*PI*(1500*t-4000*t*t))*min(1,t*900)*exp(-28*t)' "volume=1.3,afade=t=out:st=0.11:d=0.03"
}
