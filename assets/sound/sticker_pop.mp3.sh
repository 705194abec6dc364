# A sticker earned: a soft rising "bloop" with a sparkle on top, 0.5 s, as
# the patient's sticker pops up before it flies into the book.
render() {
  synth "$1" 0.5 '(0.45*sin(2*PI*(330*t+900*t*t))*exp(-7*t)+0.12*sin(2*PI*2093*t)*between(t,0.12,0.5)*exp(-9*(t-0.12))+0.08*sin(2*PI*3136*t)*between(t,0.2,0.5)*exp(-10*(t-0.2)))*min(1,t*400)' "afade=t=out:st=0.42:d=0.08,volume=1.4"
}
