# The patient at a stitch (second and fourth): a giggle, "Hee hee, that tickles!"
render() {
  speak "$1" en+f4 92 160 "Hee hee! That tickles!" "asetrate=26460,aresample=44100,highpass=f=150,volume=1.8,alimiter=limit=0.92"
}
