# Celebration glitter: a shower of high chime pings over a soft shimmer.
render() {
  local notes=(96 91 98 93 100 95 103 98 105 100 108 103 105 110)
  local expr="0.025*(2*random(8)-1)*exp(-2.5*t)" i f start
  for i in "${!notes[@]}"; do
    f=$(hz "${notes[$i]}")
    start=$(awk -v i="$i" 'BEGIN { printf "%.3f", i * 0.065 }')
    expr+="+0.2*between(t,$start,$start+0.6)*sin(2*PI*$f*(t-$start))*exp(-9*(t-$start))"
  done
  synth "$1" 1.5 "$expr" "highpass=f=900,aecho=0.8:0.6:90:0.3,volume=2.6,alimiter=limit=0.9"
}
