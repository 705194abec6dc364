# The end of a surgery: a short bright "ta-ta-ta-daa!" fanfare, 1.8 s. Three quick
# pickups (G G G) leap to a held C major chord with a trill on top, over a
# root-fifth bass, so it says "all done, well done" without a word.
render() {
  local brass='sin(ld(9))+0.5*sin(2*ld(9))+0.3*sin(3*ld(9))+0.15*sin(4*ld(9))'
  local soft='sin(ld(9))+0.2*sin(3*ld(9))'
  local top mid bass
  top=$(voice_expr 0.1 18 "$brass" 1.2 0:1:79 1:1:79 2:1:79 3:3:84 6:1:83 7:1:84 8:1:86 9:9:84)
  mid=$(voice_expr 0.1 18 "$soft" 1.0 0:3:72 3:15:76)
  bass=$(voice_expr 0.1 18 "$soft" 0.8 0:3:55 3:15:48)
  synth "$1" 1.8 "0.45*$top+0.25*$mid+0.3*$bass" "aecho=0.8:0.5:90:0.25,afade=t=out:st=1.6:d=0.2"
}
