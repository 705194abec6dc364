"""Pitch spread of a voice: how far its melody moves, in semitones.

    voice-figures.py FILE.wav...

Prints, per file, the spread between the 10th and the 90th percentile of its
pitch over the voiced 30 ms frames (hop 10 ms) that sound within 30 dB of the
loudest, and the number of such frames. Pitch by YIN (the first period between
70 and 700 Hz whose normalised difference falls under 0.2; frames with none are
unvoiced), on the signal at 16 kHz. A flat read-out voice moves about a
semitone; a person saying a word with feeling, several.
"""
import sys
import wave

import numpy as np


def read(path):
    with wave.open(path, "rb") as w:
        rate, n = w.getframerate(), w.getnframes()
        data = np.frombuffer(w.readframes(n), dtype="<i2").astype(np.float64)
        if w.getnchannels() > 1:
            data = data.reshape(-1, w.getnchannels()).mean(axis=1)
    return rate, data / 32768.0


def pitches(rate, x):
    """YIN: the first lag whose cumulative-mean-normalised difference dips
    under 0.2, refined to its local minimum; frames without one are unvoiced."""
    size, hop = int(0.03 * rate), int(0.01 * rate)
    lo, hi = int(rate / 700), int(rate / 70)
    starts = range(0, len(x) - size - hi, hop)
    if not starts:
        return []
    energy = np.array([np.sum(x[i:i + size] ** 2) for i in starts])
    gate = energy.max() * 10 ** (-30 / 10)
    out = []
    for i, e in zip(starts, energy):
        if e < gate or e <= 0:
            continue
        f = x[i:i + size]
        d = np.array([np.sum((f - x[i + t:i + t + size]) ** 2) for t in range(hi + 1)])
        cum = np.cumsum(d[1:])
        dn = np.ones_like(d)
        dn[1:] = d[1:] * np.arange(1, hi + 1) / np.maximum(cum, 1e-12)
        below = np.where(dn[lo:hi] < 0.2)[0]
        if len(below) == 0:
            continue
        t = lo + below[0]
        while t + 1 < hi and dn[t + 1] < dn[t]:
            t += 1
        out.append(rate / t)
    return out


for path in sys.argv[1:]:
    rate, x = read(path)
    p = pitches(rate, x)
    if len(p) < 3:
        print(f"{path}\tn/a\t{len(p)}")
        continue
    st = 12 * np.log2(np.array(p))
    print(f"{path}\t{np.percentile(st, 90) - np.percentile(st, 10):.1f}\t{len(p)}\t{np.median(p):.0f}")
