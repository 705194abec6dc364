# Sound switched on, share: a bright little bell "ding".
render() {
  synth "$1" 0.45 '(0.5*sin(2*PI*1318.5*t)+0.2*sin(2*PI*2637*t)+0.12*sin(2*PI*3955.5*t))*min(1,t*600)*exp(-9*t)' "volume=1.4"
}
