# Settings-panel tap: a soft wooden "tok".
render() {
  synth "$1" 0.16 '(0.55*sin(2*PI*640*t)+0.25*sin(2*PI*1280*t)+0.1*sin(2*PI*1920*t))*min(1,t*800)*exp(-38*t)' "volume=1.6"
}
