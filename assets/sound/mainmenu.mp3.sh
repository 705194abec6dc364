# The menu tune: a cheerful 32 s music-box loop in C major, 120 beats a minute.
# Sixteen bars (I vi IV V, then a lifted middle part) of melody over a soft bass
# and quiet chord plucks; it ends on the chord it starts from, and its last echoes are wrapped onto the start
# (loop_wrap), so the loop has no seam.
# Notes are "start:length:midi" in eighth-note slots (0.25 s); 128 slots in all.

melody=(
  # bars 1-4: the theme
  0:2:72 2:1:76 3:1:79 4:2:81 6:2:79   8:2:76 10:1:77 11:1:76 12:4:74
  16:2:77 18:1:81 19:1:84 20:2:83 22:2:81  24:2:79 26:2:76 28:4:79
  # bars 5-8: the theme again, landing home
  32:2:72 34:1:76 35:1:79 36:2:81 38:2:79  40:2:76 42:1:77 43:1:76 44:4:74
  48:2:77 50:1:76 51:1:74 52:2:71 54:2:74  56:6:72
  # bars 9-12: the middle part, a little higher and bouncier
  64:1:81 65:1:79 66:1:81 67:1:84 68:4:81  72:1:77 73:1:76 74:1:77 75:1:81 76:4:77
  80:1:79 81:1:77 82:1:76 83:1:74 84:2:76 86:2:79  88:2:77 90:2:74 92:4:79
  # bars 13-16: the theme's last line and a skip back to the start
  96:2:72 98:1:76 99:1:79 100:2:81 102:2:79  104:2:76 106:1:77 107:1:76 108:4:74
  112:2:77 114:1:76 115:1:74 116:2:71 118:2:74  120:4:72 124:1:67 125:1:71 126:2:74
)
# Bass: one note a beat (two slots), following the chords bar by bar.
bass=()
chords=(48 45 41 43  48 45 41 43  41 43 40 45  48 45 41 43)
for bar in "${!chords[@]}"; do
  root=${chords[$bar]}
  for beat in 0 1 2 3; do
    note=$root; [ $((beat % 2)) -eq 1 ] && note=$((root + 7))
    bass+=("$(( bar * 8 + beat * 2 )):2:$note")
  done
done
# Chord plucks on the off-beats: the third of each bar's chord.
pad=()
thirds=(64 60 57 59  64 60 57 59  57 59 55 60  64 60 57 59)
for bar in "${!thirds[@]}"; do
  for off in 1 3 5 7; do pad+=("$(( bar * 8 + off )):1:${thirds[$bar]}"); done
done

render() {
  local box='sin(ld(9))+0.35*sin(2*ld(9))+0.12*sin(3*ld(9))'
  local soft='sin(ld(9))+0.2*sin(3*ld(9))'
  local m b p
  m=$(voice_expr 0.25 128 "$box" 3.5 "${melody[@]}")
  b=$(voice_expr 0.25 128 "$soft" 2.5 "${bass[@]}")
  p=$(voice_expr 0.25 128 "$soft" 6 "${pad[@]}")
  # Two seconds more than the loop, for the last notes' echo to ring into.
  synth "$1.long.wav" 34 "0.30*$m+0.30*$b+0.12*$p" "aecho=0.8:0.5:120:0.25,volume=2.4,alimiter=limit=0.9" 22050
  loop_wrap "$1.long.wav" "$1" 32
  rm -f "$1.long.wav"
}
