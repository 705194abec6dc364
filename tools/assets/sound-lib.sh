#!/usr/bin/env bash
# Sourced by make-sound.sh: the building blocks the sound recipes in
# assets/sound/ use. Helpers write mono 16-bit WAV (44.1 kHz unless a recipe asks for less);
# make-sound.sh encodes the result into the format the pack file's extension names.
# Everything here is deterministic: no clocks, noise from aevalsrc's seeded random().

SOUND_RATE=44100

# ffmpeg, quiet and never asking; callers add the bit-exact flags.
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }

# synth OUT DURATION EXPR [FILTERS] [RATE]: renders an aevalsrc expression of t
# (RATE, default 44100, is the rate the expression is evaluated at).
synth() {
  local out=$1 dur=$2 expr=$3 filters=${4:-anull} rate=${5:-$SOUND_RATE}
  ff -f lavfi -i "aevalsrc=exprs='$expr':s=$rate:d=$dur" \
     -af "$filters" -ac 1 -ar "$rate" -c:a pcm_s16le \
     -fflags +bitexact -flags:a +bitexact -map_metadata -1 "$out"
}

# speak OUT VOICE PITCH SPEED TEXT [FILTERS]: a spoken line from espeak-ng.
speak() {
  local out=$1 voice=$2 pitch=$3 speed=$4 text=$5 filters=${6:-anull}
  local raw="$out.espeak.wav"
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$raw" "$text"
  ff -i "$raw" -af "$filters" -ac 1 -ar "$SOUND_RATE" -c:a pcm_s16le \
     -fflags +bitexact -flags:a +bitexact -map_metadata -1 "$out"
  rm -f "$raw"
}

# hz MIDI: the frequency of a MIDI note number (69 = A4 = 440 Hz).
hz() { awk -v m="$1" 'BEGIN { printf "%.3f", 440 * 2 ^ ((m - 69) / 12) }'; }

# voice_expr SLOT_SECONDS SLOTS TIMBRE DECAY NOTES...: one voice of a tune.
# NOTES are "start:length:midi" in slots (midi 0 or a gap = rest). The voice
# sounds TIMBRE, an expression of the phase register ld(9), shaped by a quick
# attack, an exponential DECAY and a short release at the end of each note, so
# notes join without clicks. Per slot the note's frequency and its start*1000+length
# are picked by a binary tree of ifs (ffmpeg evaluates only the branch taken),
# so a long tune costs a few compares a sample. Uses registers 0-5 and 9.
voice_expr() {
  local slot=$1 slots=$2 timbre=$3 decay=$4
  shift 4
  printf '%s\n' "$@" | awk -F: -v slot="$slot" -v slots="$slots" -v timbre="$timbre" -v decay="$decay" '
    function tree(arr, lo, hi,   mid) {
      if (hi - lo == 1) return arr[lo]
      mid = int((lo + hi) / 2)
      return "if(lt(ld(0)," mid ")," tree(arr, lo, mid) "," tree(arr, mid, hi) ")"
    }
    BEGIN { for (i = 0; i < slots; i++) { f[i] = 0; sl[i] = i * 1000 + 1 } }
    NF == 3 {
      hzv = ($3 > 0) ? sprintf("%.3f", 440 * 2 ^ (($3 - 69) / 12)) : 0
      for (i = $1; i < $1 + $2 && i < slots; i++) { f[i] = hzv; sl[i] = $1 * 1000 + $2 }
    }
    END {
      printf "(st(0,floor(t/%s));st(1,%s);st(5,%s);", slot, tree(f, 0, slots), tree(sl, 0, slots)
      printf "st(2,t-floor(ld(5)/1000)*%s);st(3,mod(ld(5),1000)*%s);st(9,2*PI*ld(1)*ld(2));", slot, slot
      printf "st(4,min(1,ld(2)*300)*exp(-%s*ld(2))*min(1,max(0,(ld(3)-ld(2))*60)));", decay
      printf "if(gt(ld(1),0),ld(4)*(%s),0))", timbre
    }'
}
