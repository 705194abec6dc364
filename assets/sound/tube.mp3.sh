# Cream squeezed from the tube: a wobbly, squishy "blorp", faded out over its
# last 0.1 s so the low wobble does not stop mid-swing (a tick at the end).
render() {
  synth "$1" 0.7 'st(0,2*PI*(160*t+40*t*t)+2*sin(2*PI*9*t));0.5*sin(ld(0))*min(1,t*60)*exp(-3.5*t)+0.25*(2*random(8)-1)*exp(-6*t)' "lowpass=f=1800,volume=1.8,afade=t=out:st=0.6:d=0.1"
}
