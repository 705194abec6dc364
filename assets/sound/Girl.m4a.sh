# The patient at a stitch (first and third): a small "Ouch!", more surprised than hurt.
render() {
  speak "$1" en+f4 92 150 "Ouch!" "asetrate=26460,aresample=44100,highpass=f=150,volume=1.8,alimiter=limit=0.92"
}
