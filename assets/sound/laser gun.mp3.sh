# The laser (and the marking pencil), looped while the tool works: four "pew"
# zaps a second over a low hum. Each zap starts and ends at silence and the hum
# has whole cycles in the second, so the loop has no seam.
render() {
  synth "$1" 1.0 'st(0,mod(t,0.25));st(1,2*PI*(1900*ld(0)-3000*ld(0)*ld(0)));0.42*(sin(ld(1))+0.3*sin(3*ld(1)))*min(1,ld(0)*400)*min(1,(0.25-ld(0))*80)*exp(-4*ld(0))+0.08*sin(2*PI*220*t)' "volume=1.4"
}
