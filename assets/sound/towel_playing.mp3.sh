# Wiping and rubbing, looped: soft brushed noise in four strokes a second.
render() {
  synth "$1" 1.0 '0.7*(2*random(8)-1)*(0.15+0.85*abs(sin(2*PI*2*t)))^1.5' "highpass=f=500,lowpass=f=3500,volume=1.6"
}
