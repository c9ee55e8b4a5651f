#!/usr/bin/env python3
"""Writes the game's short sound effects to assets/sounds/ as 16-bit mono WAVs.

Every clip is synthesised from sines, sweeps and seeded noise, so running the
script again writes the same bytes.
Usage: tools/make_sounds.py [output-dir]
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, attack=0.005, decay=8.0, end_freq=None, shape="sine"):
    """A note with a quick attack and an exponential decay; a sweep if end_freq."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if end_freq is None else freq + (end_freq - freq) * (i / n)
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(v * env)
    return out


def noise(seconds, decay=30.0, seed=1, smooth=0.0):
    """Decaying noise; smooth in [0, 1) low-passes it (thuds, swishes)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    last = 0.0
    for i in range(n):
        t = i / RATE
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(last * math.exp(-decay * t))
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def scale(track, gain):
    return [v * gain for v in track]


def delayed(track, seconds):
    return silence(seconds) + track


def note(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    octave = int(name[-1])
    return 440.0 * 2 ** ((names[name[0]] + 12 * (octave - 4)) / 12)


def arpeggio(notes, step, hold, gain=0.5, shape="triangle", decay=5.0):
    return mix(*[delayed(scale(tone(note(n), hold, decay=decay, shape=shape), gain), i * step)
                 for i, n in enumerate(notes)])


CLIPS = {
    # A dry tick: the press of a button.
    "Click": lambda: mix(scale(tone(2200, 0.04, attack=0.001, decay=90), 0.6),
                         scale(noise(0.02, decay=200, seed=2), 0.3)),
    # A rising pop: a unit appears on the board.
    "Spawn": lambda: scale(tone(380, 0.16, attack=0.003, decay=14, end_freq=920), 0.7),
    # Two notes meeting in a bright third: two units become one.
    "Merge": lambda: mix(scale(tone(note("C5"), 0.12, decay=20, shape="triangle"), 0.5),
                         delayed(scale(tone(note("E5"), 0.3, decay=9, shape="triangle"), 0.5), 0.08),
                         delayed(scale(tone(note("G5"), 0.3, decay=9), 0.35), 0.12)),
    # A short rising fanfare: something new is shown.
    "NewLevelPopup": lambda: mix(arpeggio(["C5", "E5", "G5", "C6"], 0.09, 0.45, gain=0.4),
                                 delayed(scale(tone(note("C6"), 0.3, decay=6), 0.2), 0.3)),
    # A blunt blow: a thud under a short swish.
    "Hit": lambda: mix(scale(tone(140, 0.12, attack=0.002, decay=30, end_freq=70), 0.8),
                       scale(noise(0.08, decay=45, seed=3, smooth=0.6), 0.5)),
    # A falling groan with a puff of noise: something is beaten.
    "Die": lambda: mix(scale(tone(620, 0.35, attack=0.004, decay=7, end_freq=140, shape="square"), 0.25),
                       scale(noise(0.25, decay=14, seed=4, smooth=0.8), 0.4)),
    # Two quick bells: coins.
    "CoinSound": lambda: mix(scale(tone(note("B5"), 0.12, decay=25), 0.45),
                             delayed(scale(tone(note("E6"), 0.3, decay=10), 0.45), 0.07)),
    # A hollow wooden knock, twice.
    "UseWood": lambda: mix(scale(mix(tone(210, 0.09, attack=0.001, decay=45),
                                     tone(530, 0.05, attack=0.001, decay=80)), 0.6),
                           delayed(scale(mix(tone(240, 0.09, attack=0.001, decay=45),
                                             tone(600, 0.05, attack=0.001, decay=80)), 0.45), 0.1)),
    # A climbing major arpeggio ending on a held chord: the stage is won.
    "Win": lambda: mix(arpeggio(["C5", "E5", "G5", "C6", "E6"], 0.1, 0.5, gain=0.35),
                       delayed(mix(scale(tone(note("C5"), 0.7, decay=3), 0.25),
                                   scale(tone(note("E5"), 0.7, decay=3), 0.25),
                                   scale(tone(note("G5"), 0.7, decay=3), 0.25)), 0.5)),
}


def write(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    gain = 0.9 / peak if peak > 0.9 else 1.0
    # A few milliseconds of fade so the clip never ends on a click.
    fade = int(0.005 * RATE)
    for i in range(min(fade, len(samples))):
        samples[-1 - i] *= i / fade
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * gain)) * 32767)) for v in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sounds"
    target.mkdir(parents=True, exist_ok=True)
    for name, make in CLIPS.items():
        write(target / f"{name}.wav", make())
        print(target / f"{name}.wav")


if __name__ == "__main__":
    main()
