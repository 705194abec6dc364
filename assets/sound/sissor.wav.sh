# Scissors, looped while they are held: "snip" twice in the 0.8 s the blades
# take to open and close twice (two animation frames of 0.2 s each).
render() {
  synth "$1" 0.8 'st(0,mod(t,0.4));st(1,ld(0)-0.05);0.7*(2*random(8)-1)*exp(-250*ld(0))+0.35*sin(2*PI*3300*ld(0))*exp(-60*ld(0))+0.25*sin(2*PI*5100*ld(0))*exp(-90*ld(0))+gte(ld(1),0)*(0.4*(2*random(8)-1)*exp(-300*ld(1))+0.2*sin(2*PI*4200*ld(1))*exp(-80*ld(1)))' "highpass=f=1200,volume=1.3"
}
