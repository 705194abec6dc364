# Celebration glitter: a quick burst of high chime pings, then a faint sparkle
# that dies away, 0.8 s. A praise word starts 0.2 s after it, at the same gain, so
# the burst is over by then and what rings on stays far under the word: the late
# pings sit above 5 kHz, the 1-5 kHz band where words are understood is cut.
render() {
  local burst=(100 103 105 108 110) sparkle=(113 115 112 116 114 117)
  local expr="0.03*(2*random(8)-1)*exp(-25*t)" i f start
  for i in "${!burst[@]}"; do
    f=$(hz "${burst[$i]}")
    start=$(awk -v i="$i" 'BEGIN { printf "%.3f", i * 0.025 }')
    expr+="+0.25*between(t,$start,$start+0.3)*sin(2*PI*$f*(t-$start))*exp(-30*(t-$start))"
  done
  for i in "${!sparkle[@]}"; do
    f=$(hz "${sparkle[$i]}")
    start=$(awk -v i="$i" 'BEGIN { printf "%.3f", 0.2 + i * 0.09 }')
    expr+="+0.012*between(t,$start,$start+0.2)*sin(2*PI*$f*(t-$start))*exp(-18*(t-$start))"
  done
  synth "$1" 0.8 "$expr" "highpass=f=900,afade=t=out:st=0.7:d=0.1,volume=2.6,alimiter=limit=0.9"
}
