#!/usr/bin/env python3
"""Writes notepad/Welcome.wav: a 0.3 s two-note chime, 8 kHz, 8-bit mono PCM.

The sample pack's startup sound; kept small on purpose. Run again to regenerate it byte for byte.
"""
import math
import os
import struct

RATE = 8000
NOTES = [(660.0, 0.12), (880.0, 0.18)]  # Hz, seconds

samples = bytearray()
for frequency, seconds in NOTES:
    count = int(RATE * seconds)
    for i in range(count):
        fade = min(1.0, i / 80.0, (count - i) / 240.0)
        value = 0.45 * fade * math.sin(2 * math.pi * frequency * i / RATE)
        samples.append(128 + int(round(127 * value)))

header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
header += b"data" + struct.pack("<I", len(samples))
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "notepad", "Welcome.wav")
with open(path, "wb") as f:
    f.write(header + bytes(samples))
