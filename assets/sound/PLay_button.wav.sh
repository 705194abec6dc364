# Play button: a quick rising arpeggio, C E G C E, that says "let's go".
render() {
  local bell='sin(ld(9))+0.3*sin(2*ld(9))+0.1*sin(3*ld(9))'
  synth "$1" 0.55 "0.55*$(voice_expr 0.06 9 "$bell" 5 0:1:72 1:1:76 2:1:79 3:1:84 4:5:88)" "aecho=0.8:0.5:60:0.2,volume=1.5,alimiter=limit=0.9"
}
