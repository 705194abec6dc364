# Praise voice after a finished step: "Fantastic!"
render() {
  speak "$1" en+f3 78 140 "Fantastic!" "asetrate=24696,aresample=44100,highpass=f=120,aecho=0.8:0.5:45:0.12,volume=2.6,alimiter=limit=0.92"
}
