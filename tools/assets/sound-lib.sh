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

# speak OUT TEXT PITCH TEMPO [FILTERS]: a spoken line in festival's natural HMM
# voice (cmu_us_slt_arctic_hts, a grown-up woman), its pitch and pace changed by
# the ratios PITCH and TEMPO without changing the other (rubberband). The
# formants stay where they are: shifting them with the pitch blurs the vowels
# (a shifted "Perfect" is heard as "parent could"), so a child's voice comes from
# pitch and pace alone. The text goes through a file, so no shell or Scheme
# quoting touches it.
speak() {
  local out=$1 text=$2 pitch=$3 tempo=$4 filters=${5:-anull}
  printf '%s\n' "$text" > "$out.txt"
  text2wave -eval '(voice_cmu_us_slt_arctic_hts)' -o "$out.voice.wav" "$out.txt" > /dev/null
  ff -i "$out.voice.wav" -af "rubberband=pitch=$pitch:tempo=$tempo:formant=preserved,aresample=$SOUND_RATE,$filters" \
     -ac 1 -c:a pcm_s16le -fflags +bitexact -flags:a +bitexact -map_metadata -1 "$out"
  rm -f "$out.txt" "$out.voice.wav"
}

# The two voices of the game. Praise: the grown-up at her own pitch, a little
# slower, dry (an echo smears the consonants: "Perfect" came out as "partake").
# The patient: a semitone and a half up and slower, a child's pace; higher than
# that and a recogniser loses the words (at five semitones "Thank you!" is
# heard as "and warm", at two "That tickles!" as "and take off"). Nothing
# above 9 kHz: the pitch shift leaves a hiss there that lifts the AAC peaks past full scale.
praise() { speak "$1" "$2" 1.0 0.95 "highpass=f=90"; }
patient() { speak "$1" "$2" 1.09 0.9 "highpass=f=140,lowpass=f=9000"; }

# The neural voice (Piper, tools/assets/piper-setup.sh), sourced from the
# state file that names it: PIPER (its Python), PIPER_NARRATOR and
# PIPER_PATIENT (the voices' model files).
# neural_speak OUT MODEL TAKE TEXT FILTERS: one line read by MODEL, the take's
# reading (piper-say.py), brought to the pack's rate through FILTERS.
SOUND_TOOLS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
neural_speak() {
  local out=$1 model=$2 take=$3 text=$4 filters=$5
  "$PIPER" "$SOUND_TOOLS/piper-say.py" "$model" "$take" "$out.voice.wav" "$text" 2> "$out.piper.log" ||
    { cat "$out.piper.log" >&2; return 1; }
  # The voice can stop mid-wave on its last sample: 20 ms faded out end it in silence.
  ff -i "$out.voice.wav" -af "$filters,areverse,afade=t=in:d=0.02,areverse" -ac 1 -ar "$SOUND_RATE" -c:a pcm_s16le -fflags +bitexact -flags:a +bitexact -map_metadata -1 "$out"
  rm -f "$out.voice.wav" "$out.piper.log"
}
# Praise: the narrator as she reads it, dry, the rumble under 90 Hz taken out,
# after 0.2 s of silence: the celebration glitter starts with the word, and its
# burst is over by then (festival's voice had that silence of its own).
neural_praise() { neural_speak "$1" "$PIPER_NARRATOR" "$3" "$2" "aresample=$SOUND_RATE,highpass=f=90,adelay=200"; }
# The patient: the same voice a semitone up with her formants kept where they
# are (rubberband), so she sounds younger and every word stays clear: from a
# semitone and a half up, a recogniser no longer hears "That tickles!" in any
# of ten takes (at two it hears "it also", at four "Thank you!" goes too).
# Nothing above 9 kHz, where the shift leaves a hiss.
PATIENT_PITCH=1.0595
neural_patient() {
  neural_speak "$1" "$PIPER_PATIENT" "$3" "$2" \
    "aresample=$SOUND_RATE,rubberband=pitch=$PATIENT_PITCH:formant=preserved,highpass=f=140,lowpass=f=9000"
}

# giggle OUT TAKE: a child's giggle made from voiced sound, not from words:
# quick "hee" syllables, each a breath of noise and then a voiced vowel (ten
# harmonics of a pitch that rises and falls within the syllable), falling in
# pitch and strength from one to the next, all through the formants of a
# child's /i/ (about 400, 3000 and 3800 Hz) as a vocal tract would shape them.
# TAKE 1 is five syllables from 560 Hz; take 2 four quicker ones from 600 Hz.
giggle() {
  local out=$1 take=${2:-1} count=5 f0=560 step=0.15 len=0.11
  [ "$take" = 2 ] && { count=4; f0=600; step=0.13; len=0.1; }
  local dur harm="" n
  dur=$(awk -v c="$count" -v s="$step" 'BEGIN { printf "%.3f", 0.05 + c * s + 0.15 }')
  for n in 1 2 3 4 5 6 7 8 9 10; do harm+="+sin($n*ld(3))/$n"; done
  # Registers: 0 syllable index, 1 time in it, 2 its length, 3 the phase,
  # 4 its envelope; the last syllable is held a little longer.
  local expr="st(0,min($count-1,floor(max(0,t-0.03)/$step)));st(1,t-0.03-ld(0)*$step);"
  expr+="st(2,$len+eq(ld(0),$count-1)*0.06);"
  expr+="st(3,2*PI*($f0-30*ld(0))*(ld(1)+0.12*ld(2)/PI*(1-cos(PI*min(1,ld(1)/ld(2))))));"
  expr+="st(4,between(ld(1),0,ld(2))*(1-0.13*ld(0))*min(1,ld(1)/0.015)*sin(PI*min(1,ld(1)/ld(2)))^0.6);"
  expr+="ld(4)*(0.35*(2*random(7)-1)*exp(-ld(1)/0.012)+min(1,ld(1)/0.02)*(0$harm))"
  synth "$out.src.wav" "$dur" "$expr"
  ff -i "$out.src.wav" -filter_complex \
    "[0:a]asplit=4[a][b][c][d];[a]bandpass=f=400:width_type=h:w=220[f1];[b]bandpass=f=3000:width_type=h:w=500,volume=0.8[f2];[c]bandpass=f=3800:width_type=h:w=600,volume=0.45[f3];[d]lowpass=f=1200,volume=0.25[w];[f1][f2][f3][w]amix=inputs=4:normalize=0,highpass=f=150,afade=t=out:st=$(awk -v d="$dur" 'BEGIN { printf "%.3f", d - 0.03 }'):d=0.03" \
    -ac 1 -ar "$SOUND_RATE" -c:a pcm_s16le -fflags +bitexact -flags:a +bitexact -map_metadata -1 "$out"
  rm -f "$out.src.wav"
}

# Loudness of the pack's sounds (EBU R128 integrated, LUFS). Every effect and
# voice is made to one level. The menu tune is made loud in the file because
# the game plays it at a gain of 0.15 (-16.6 dB): so it sits about 10 LU under
# the effects as the player hears them (check-music-level.sh measures that).
LOUDNESS_TARGET=-16
MUSIC_LOUDNESS_TARGET=-10
# Highest true peak a sound is given before encoding; the encoders add a few
# tenths of a dB, and the check of the pack allows up to -1 dBTP.
TRUE_PEAK_CEILING=-1.5
loudness_target() { # pack file name
  case $1 in mainmenu.mp3) echo "$MUSIC_LOUDNESS_TARGET" ;; *) echo "$LOUDNESS_TARGET" ;; esac
}

# measure_loudness FILE: prints "LUFS TRUE_PEAK_DBTP". Sounds shorter than one
# 400 ms measuring block are padded with silence, so a tap is measured as the
# energy of the block it sounds in rather than not at all.
measure_loudness() {
  ffmpeg -hide_banner -nostats -nostdin -i "$1" -af "apad=whole_dur=0.5,ebur128=peak=true:framelog=verbose" \
    -f null - 2>&1 | awk '/Integrated loudness:/ { s = 1 } s && $1 == "I:" { i = $2 } s && $1 == "Peak:" { p = $2 }
      END { if (i == "" || p == "") exit 1; print i, p }'
}

# level IN OUT TARGET: brings IN to TARGET LUFS with one gain. Where the gain
# would lift the true peak over the ceiling, a fast limiter holds the peaks
# (a voice's plosives, a chime's strike), taking at most LIMIT_AT_MOST_DB off
# them; sounds that would need more (taps and clicks, whose energy is all in
# one peak) stop short of the target instead of being squashed. Limiting takes
# some loudness with it, so the gain is corrected from what comes out, three times.
LIMIT_AT_MOST_DB=10
level() {
  local in=$1 out=$2 target=$3 lufs peak peak_out gain limit round rate
  rate=$(ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of csv=p=0 "$in")
  read -r lufs peak < <(measure_loudness "$in")
  gain=$(awk -v i="$lufs" -v t="$target" 'BEGIN { printf "%.2f\n", t - i }')
  limit=$(awk -v c="$TRUE_PEAK_CEILING" 'BEGIN { printf "%.4f\n", 10 ^ (c / 20) }')
  for round in 1 2 3 4; do
    gain=$(awk -v g="$gain" -v p="$peak" -v c="$TRUE_PEAK_CEILING" -v m="$LIMIT_AT_MOST_DB" \
      'BEGIN { if (p + g > c + m) g = c + m - p; printf "%.2f\n", g }')
    ff -i "$in" -af "volume=${gain}dB,aresample=$((rate * 4)),alimiter=limit=$limit:attack=1:release=40:level=false:latency=true,aresample=$rate" \
       -c:a pcm_s16le -fflags +bitexact -flags:a +bitexact -map_metadata -1 "$out.limited.wav"
    read -r lufs peak_out < <(measure_loudness "$out.limited.wav")
    gain=$(awk -v g="$gain" -v i="$lufs" -v t="$target" 'BEGIN { printf "%.2f\n", g + t - i }')
  done
  # The limiter runs at four times the rate so it sees the peaks between
  # samples too; any true peak still over the ceiling is taken off here.
  gain=$(awk -v p="$peak_out" -v c="$TRUE_PEAK_CEILING" 'BEGIN { printf "%.2f\n", (p > c) ? c - p : 0 }')
  ff -i "$out.limited.wav" -af "volume=${gain}dB" -c:a pcm_s16le -fflags +bitexact -flags:a +bitexact -map_metadata -1 "$out"
  rm -f "$out.limited.wav"
}

# loop_wrap IN OUT LENGTH: makes a seamless loop of LENGTH seconds from IN,
# which was rendered longer. Whatever sounds after LENGTH (the last notes'
# release and echo) is mixed onto the start, as it sounds when the loop comes
# round, and 5 ms fades at both ends take the step out of the seam.
loop_wrap() {
  local in=$1 out=$2 length=$3
  ff -i "$in" -filter_complex "[0:a]asplit[a][b];[a]atrim=0:$length[head];[b]atrim=start=$length,asetpts=PTS-STARTPTS[tail];[head][tail]amix=inputs=2:duration=first:normalize=0,afade=t=in:d=0.005,afade=t=out:st=$(awk -v l="$length" 'BEGIN { print l - 0.005 }'):d=0.005" \
     -ac 1 -c:a pcm_s16le -fflags +bitexact -flags:a +bitexact -map_metadata -1 "$out"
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
