# Title jingle, 2.4 s (the title screen keeps input off for 2.3 s while it plays):
# a bouncing C major run up to a ringing high E over a root-fifth-octave bass.
render() {
  local bell='sin(ld(9))+0.35*sin(2*ld(9))+0.12*sin(3*ld(9))'
  local soft='sin(ld(9))+0.2*sin(3*ld(9))'
  local m b
  m=$(voice_expr 0.15 16 "$bell" 2.5 0:1:72 1:1:76 2:1:79 3:1:84 4:2:83 6:1:84 7:9:88)
  b=$(voice_expr 0.15 16 "$soft" 1.5 0:4:48 4:3:55 7:9:60)
  synth "$1" 2.4 "0.4*$m+0.3*$b" "aecho=0.8:0.5:110:0.3,volume=1.8,alimiter=limit=0.9"
}
