"""Speaks one line with a Piper voice into a WAV file.

    piper-say.py MODEL TAKE OUT.wav TEXT

The voice's own noise (what makes each reading of a line a little different)
is drawn from a generator seeded with TAKE, so a line comes out the same
every time it is made, and another take is another reading of it, as a
studio would pick one.
"""
import sys
import wave

import onnxruntime
from piper import PiperVoice

model, take, out, text = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
onnxruntime.set_seed(take)
voice = PiperVoice.load(model)
with wave.open(out, "wb") as wav:
    voice.synthesize_wav(text, wav)
