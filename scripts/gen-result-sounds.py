#!/usr/bin/env python3
"""Writes the two result sounds of the front desk into resources/Voice/.

SuccessVoice.wav: two short rising tones; FaileVoice.wav: two lower falling tones.
Plain sine tones with soft edges, 16-bit mono PCM at 22050 Hz, made here from nothing
but arithmetic, so the files carry no one else's recording. Run from the repository root:
    python3 scripts/gen-result-sounds.py
"""

import math
import os
import struct
import wave

RATE = 22050


def tone(freq, seconds, volume=0.45):
    n = int(RATE * seconds)
    fade = int(RATE * 0.01)
    out = []
    for i in range(n):
        edge = min(1.0, i / fade, (n - 1 - i) / fade)
        out.append(volume * edge * math.sin(2 * math.pi * freq * i / RATE))
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Voice")
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "SuccessVoice.wav"),
          tone(880, 0.12) + silence(0.03) + tone(1320, 0.18))
    write(os.path.join(folder, "FaileVoice.wav"),
          tone(392, 0.18) + silence(0.04) + tone(262, 0.30))


if __name__ == "__main__":
    main()
