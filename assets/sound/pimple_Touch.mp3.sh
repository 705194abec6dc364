# A spot or pimple treated: a round little "pop".
render() {
  synth "$1" 0.18 '0.75*sin(2*PI*(300*t+5000*t*t))*min(1,t*2000)*exp(-30*t)' "volume=1.3"
}
