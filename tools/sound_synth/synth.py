#!/usr/bin/env python3
"""Synthesises every member of the sound library and writes them as OGG Vorbis.

Standard library only; oggenc/oggdec (vorbis-tools) encode and verify.
Usage: synth.py OUTDIR [member ...]
Each sound is mono 44.1 kHz, peak-normalised to -3 dBFS, with quiet edges so that
neither its start nor its end clicks.
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TAU = 2.0 * math.pi
PEAK = 10 ** (-3.0 / 20.0)
EDGE = int(0.012 * RATE)  # silent lead and tail: room for the encoder's pre-echo


def buf(seconds):
    return [0.0] * int(seconds * RATE)


def mix(dst, src, at=0.0, gain=1.0):
    o = int(at * RATE)
    n = min(len(src), len(dst) - o)
    for i in range(max(0, -o), n):
        dst[o + i] += src[i] * gain


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def lowpass(x, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y, s = [0.0] * len(x), 0.0
    for i, v in enumerate(x):
        s += a * (v - s)
        y[i] = s
    return y


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def bandpass(x, freq, q):
    # RBJ band-pass, constant peak gain
    w = TAU * freq / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    y = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        o = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y[i] = o
    return y


def env_ad(n, attack, decay):
    """Linear attack then exponential decay (time constant `decay` seconds)."""
    na = max(1, int(attack * RATE))
    out = [0.0] * n
    for i in range(n):
        if i < na:
            out[i] = i / na
        else:
            out[i] = math.exp(-(i - na) / (decay * RATE))
    return out


def apply(x, e):
    return [a * b for a, b in zip(x, e)]


def fade_tail(x, seconds):
    n = min(len(x), int(seconds * RATE))
    for i in range(n):
        x[len(x) - n + i] *= 0.5 + 0.5 * math.cos(math.pi * i / n)
    return x


def fade_head(x, seconds):
    n = min(len(x), int(seconds * RATE))
    for i in range(n):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n)
    return x


def modes(seconds, parts, attack=0.0005):
    """Damped resonant modes: parts = [(freq, amp, decay), ...]."""
    n = int(seconds * RATE)
    out = [0.0] * n
    na = max(1, int(attack * RATE))
    for f, amp, dec in parts:
        k = math.exp(-1.0 / (dec * RATE))
        g = amp
        w = TAU * f / RATE
        for i in range(n):
            a = i / na if i < na else 1.0
            out[i] += a * g * math.sin(w * i)
            g *= k
            if g < 1e-5:
                break
    return out


def tone(seconds, freq, harmonics, attack=0.02, release=0.05, vibrato=0.0, vib_rate=5.0, glide=None):
    """Additive tone with a gentle envelope; freq may glide to `glide` over the note."""
    n = int(seconds * RATE)
    out = [0.0] * n
    na, nr = max(1, int(attack * RATE)), max(1, int(release * RATE))
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if glide is None else freq + (glide - freq) * (i / n)
        vib = vibrato * min(1.0, t / 0.25) * math.sin(TAU * vib_rate * t)
        phase += TAU * f * (1.0 + vib) / RATE
        e = min(1.0, i / na, (n - i) / nr)
        s = 0.0
        for h, a in enumerate(harmonics, 1):
            s += a * math.sin(h * phase)
        out[i] = e * s
    return out


def echo(x, delay, feedback, taps=4, damp=3000.0):
    out = list(x) + [0.0] * int(delay * RATE * taps)
    src = x
    g = 1.0
    for k in range(1, taps + 1):
        g *= feedback
        src = lowpass(src, damp)
        mix(out, src, delay * k, g)
    return out


def bell(seconds, f0, amp=1.0, decay=0.6):
    return modes(seconds, [(f0, amp, decay), (f0 * 2.0, amp * 0.45, decay * 0.7),
                           (f0 * 2.76, amp * 0.35, decay * 0.5), (f0 * 5.4, amp * 0.18, decay * 0.25),
                           (f0 * 8.9, amp * 0.08, decay * 0.12)], attack=0.001)


def chuff(rng, length=0.16, freq=900.0, amp=1.0):
    n = noise(length, rng)
    n = bandpass(n, freq, 0.9)
    return apply(n, env_ad(len(n), 0.008, length / 3.5)), amp


# ---------------------------------------------------------------- effects

def btn_click_wav(rng):
    out = buf(0.12)
    wood = modes(0.1, [(1150, 1.0, 0.018), (2650, 0.55, 0.010), (4300, 0.3, 0.006), (520, 0.4, 0.025)])
    mix(out, wood)
    tick = apply(bandpass(noise(0.01, rng), 2200, 1.2), env_ad(441, 0.0005, 0.002))
    mix(out, tick, 0.0, 1.5)
    return out


def clack(rng, base, weight):
    parts = [(base, 1.0, 0.05), (base * 2.38, 0.6, 0.035), (base * 4.1, 0.4, 0.022),
             (base * 6.3, 0.25, 0.012), (base * 0.21, weight, 0.05)]
    m = modes(0.25, parts)
    hit = apply(lowpass(noise(0.03, rng), 3500), env_ad(int(0.03 * RATE), 0.0005, 0.006))
    mix(m, hit, 0, 1.2)
    return m


def simafor(rng):
    out = buf(0.36)
    mix(out, clack(rng, 640, 0.8))
    mix(out, clack(rng, 700, 0.3), 0.075, 0.45)
    mix(out, clack(rng, 660, 0.1), 0.13, 0.15)
    return out


def fork(rng):
    out = buf(0.5)
    scrape = bandpass(noise(0.16, rng), 1800, 2.0)
    e = [min(1.0, i / (0.12 * RATE)) * 0.35 for i in range(len(scrape))]
    mix(out, fade_tail(apply(scrape, e), 0.01))
    mix(out, clack(rng, 330, 1.2), 0.15)
    mix(out, clack(rng, 390, 0.4), 0.22, 0.3)
    return out


def train_start(variant):
    def make(rng):
        bell_f = [1320.0, 1175.0, 1480.0, 1046.0][variant]
        dings = [1, 2, 2, 1][variant]
        out = buf(2.3)
        for k in range(dings):
            mix(out, bell(1.2, bell_f, decay=0.5), 0.02 + k * 0.32, 0.55)
        # chuffs accelerate as the engine pulls away
        t, gap = 0.3 + 0.1 * variant, 0.42 - 0.03 * variant
        pitch = [850, 950, 780, 1000][variant]
        i = 0
        while t < 1.95:
            c, _ = chuff(rng, 0.18, pitch + 60 * (i % 2), 1.0)
            mix(out, c, t, 0.9 - 0.25 * (i % 2))
            t += gap
            gap = max(0.17, gap * 0.86)
            i += 1
        rumble = lowpass(lowpass(noise(2.0, rng), 140), 140)
        e = [min(1.0, j / (0.6 * RATE)) * 2.2 for j in range(len(rumble))]
        mix(out, fade_tail(apply(rumble, e), 0.5), 0.2)
        return fade_tail(out, 0.4)
    return make


def train_stop(rng):
    out = buf(1.4)
    hiss = highpass(noise(1.3, rng), 2500)
    hiss = lowpass(hiss, 9000)
    mix(out, apply(hiss, env_ad(len(hiss), 0.04, 0.35)), 0.0, 0.8)
    squeal = tone(0.5, 2350, [1.0, 0.2], attack=0.05, release=0.2, vibrato=0.004, vib_rate=13)
    mix(out, squeal, 0.0, 0.12)
    mix(out, clack(random.Random(3), 220, 1.0), 0.45, 0.25)
    return fade_tail(out, 0.3)


def train_crash(rng):
    out = buf(2.2)
    boom = tone(0.7, 110, [1.0, 0.3], attack=0.002, release=0.5, glide=38)
    mix(out, apply(boom, env_ad(len(boom), 0.002, 0.25)), 0.0, 1.2)
    crunch = noise(0.45, rng)
    crunch = lowpass(crunch, 2800)
    grain = [abs(math.sin(i * 0.0021 + rng.random() * 0.3)) for i in range(len(crunch))]
    mix(out, apply(apply(crunch, grain), env_ad(len(crunch), 0.002, 0.15)), 0.0, 1.3)
    t = 0.08
    for k in range(16):
        f = rng.uniform(700, 3800)
        c = modes(0.3, [(f, 1.0, 0.05), (f * 1.53, 0.6, 0.03), (f * 2.9, 0.3, 0.015)])
        mix(out, c, t, 0.7 * math.exp(-k / 6.0))
        t += rng.expovariate(1.0 / 0.09)
        if t > 1.7:
            break
    return fade_tail(out, 0.4)


def star(rng):
    out = buf(1.3)
    for k, f in enumerate([1046.5, 1318.5, 1568.0, 2093.0]):
        mix(out, bell(1.0, f, decay=0.35), 0.02 + 0.055 * k, 0.5)
    sparkle = highpass(noise(0.3, rng), 6000)
    mix(out, apply(sparkle, env_ad(len(sparkle), 0.01, 0.06)), 0.2, 0.2)
    return fade_tail(out, 0.3)


def brass(seconds, f, attack=0.03):
    return tone(seconds, f, [1.0, 0.7, 0.5, 0.35, 0.22, 0.12, 0.07], attack=attack, release=0.12,
                vibrato=0.004, vib_rate=5.5)


def level_complete_mp3(rng):
    out = buf(2.4)
    for k, f in enumerate([523.25, 659.25, 783.99]):
        mix(out, brass(0.16, f), 0.02 + 0.15 * k, 0.35)
    for f in [523.25, 659.25, 783.99, 1046.5]:
        mix(out, brass(1.4, f, attack=0.02), 0.5, 0.22)
    mix(out, bell(1.5, 2093.0, decay=0.4), 0.5, 0.2)
    return fade_tail(lowpass(out, 6000), 0.6)


def level_fail_mp3(rng):
    out = buf(2.4)
    notes = [392.0, 370.0, 349.2, 329.6]
    for k, f in enumerate(notes):
        last = k == len(notes) - 1
        d = 0.9 if last else 0.36
        mix(out, tone(d, f, [1.0, 0.6, 0.4, 0.25, 0.1], attack=0.04, release=0.15,
                      vibrato=0.012 if last else 0.0, vib_rate=6), 0.02 + 0.4 * k, 0.4)
    return fade_tail(lowpass(out, 2500), 0.5)


# ---------------------------------------------------------------- ambient

def distant(x, cutoff=2500.0):
    return echo(lowpass(x, cutoff), 0.23, 0.35, taps=3, damp=1800)


def railroad_crossing_bells(rng):
    out = buf(4.6)
    t, k = 0.05, 0
    while t < 3.8:
        mix(out, bell(0.8, 1510.0 if k % 2 else 1340.0, decay=0.25), t, 0.4)
        t += 0.36
        k += 1
    vol = [min(1.0, i / (0.8 * RATE), (len(out) - i) / (1.5 * RATE)) for i in range(len(out))]
    return fade_tail(distant(apply(out, vol))[:len(out) + int(0.4 * RATE)], 0.5)


def train1(rng):
    out = buf(7.0)
    rumble = lowpass(lowpass(noise(6.8, rng), 180), 180)
    mix(out, rumble, 0.1, 3.0)
    t = 0.2
    while t < 6.6:
        c, _ = chuff(rng, 0.16, 700, 1.0)
        mix(out, c, t, 0.5)
        t += 0.27
    vol = [math.sin(math.pi * min(1.0, i / len(out))) ** 2 for i in range(len(out))]
    return fade_tail(distant(apply(out, vol), 1800), 0.5)


def train_crossing_horn(rng):
    out = buf(3.8)
    chord = [277.2, 349.2, 415.3]
    for start, dur in [(0.05, 1.2), (1.45, 0.45), (2.05, 1.1)]:
        for f in chord:
            mix(out, tone(dur, f, [1.0, 0.8, 0.6, 0.45, 0.3, 0.2, 0.12, 0.08], attack=0.06, release=0.15),
                start, 0.2)
    return fade_tail(distant(out, 2200)[:int(4.4 * RATE)], 0.6)


def train_goes_by(rng):
    out = buf(7.0)
    n = len(out)
    hum = tone(6.6, 120, [1.0, 0.5, 0.3], attack=0.5, release=0.5, glide=96)
    mix(out, hum, 0.2, 0.25)
    rumble = lowpass(noise(6.6, rng), 400)
    mix(out, rumble, 0.2, 1.2)
    # wheel clacks: pairs per bogie as each wagon passes the listener
    t = 0.5
    while t < 6.2:
        for dt in (0.0, 0.11):
            mix(out, clack(rng, rng.uniform(420, 480), 0.6), t + dt, 0.5)
        t += 0.62
    vol = [math.exp(-((i / n - 0.5) / 0.22) ** 2) for i in range(n)]
    return fade_tail(distant(apply(out, vol), 3000)[:n], 0.5)


def train_whistle2(rng):
    out = buf(3.0)
    for start, dur in [(0.05, 0.9), (1.15, 1.3)]:
        for f, a in [(698.5, 1.0), (880.0, 0.8), (1046.5, 0.6)]:
            mix(out, tone(dur, f, [1.0, 0.15], attack=0.09, release=0.2, vibrato=0.003, vib_rate=7), start, 0.3 * a)
        breath = bandpass(noise(dur, rng), 900, 1.5)
        e = [min(1.0, i / (0.09 * RATE), (len(breath) - i) / (0.2 * RATE)) for i in range(len(breath))]
        mix(out, apply(breath, e), start, 0.25)
    return fade_tail(distant(out, 3500)[:int(3.3 * RATE)], 0.4)


def chirp(f0, f1, seconds):
    n = int(seconds * RATE)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        u = i / n
        f = f0 + (f1 - f0) * u
        ph += TAU * f / RATE
        out[i] = math.sin(ph) * math.sin(math.pi * u) ** 2
    return out


def nature1(rng):
    out = buf(10.0)
    n = len(out)
    wind = noise(10.0, rng)
    # a slowly wandering cutoff gives the gusts
    y, s = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        cut = 350 + 250 * math.sin(TAU * 0.13 * t) + 120 * math.sin(TAU * 0.31 * t + 1.0)
        a = 1.0 - math.exp(-TAU * cut / RATE)
        s += a * (wind[i] - s)
        y[i] = s * (0.7 + 0.3 * math.sin(TAU * 0.09 * t))
    mix(out, y, 0, 2.0)
    t = 0.6
    while t < 9.0:
        base = rng.uniform(2600, 4200)
        for k in range(rng.randint(2, 4)):
            up = rng.random() < 0.5
            c = chirp(base * (0.8 if up else 1.2), base * (1.2 if up else 0.8), rng.uniform(0.05, 0.1))
            mix(out, c, t + k * 0.13, 0.12)
        t += rng.uniform(0.7, 1.6)
    vol = [min(1.0, i / (1.2 * RATE), (n - i) / (1.5 * RATE)) for i in range(n)]
    return apply(out, vol)


# ---------------------------------------------------------------- menu tune

NOTE = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def hz(name):
    semis = NOTE[name[0]] + (1 if '#' in name else 0) + 12 * (int(name[-1]) + 1)
    return 440.0 * 2 ** ((semis - 69) / 12)


MELODY = [
    [('E4', 1), ('G4', .5), ('E4', .5), ('C5', 1), ('G4', 1)],
    [('D5', 1), ('B4', .5), ('G4', .5), ('D4', 1), ('G4', 1)],
    [('A4', 1), ('C5', .5), ('E5', .5), ('D5', 1), ('C5', 1)],
    [('A4', 1.5), ('G4', .5), ('F4', 1), ('A4', 1)],
    [('G4', 1), ('E4', .5), ('G4', .5), ('C5', 1.5), ('B4', .5)],
    [('D5', 1), ('C5', .5), ('B4', .5), ('A4', 1), ('G4', 1)],
    [('A4', .5), ('B4', .5), ('C5', 1), ('F4', 1), ('A4', 1)],
    [('G4', 3), (None, 1)],
    [('E5', 1), ('D5', .5), ('C5', .5), ('E5', 1), ('A4', 1)],
    [('F5', 1), ('E5', .5), ('D5', .5), ('C5', 1), ('A4', 1)],
    [('G4', 1), ('C5', .5), ('E5', .5), ('G5', 1.5), ('E5', .5)],
    [('D5', 2), ('B4', 1), ('G4', 1)],
    [('A4', 1), ('C5', 1), ('F5', 1), ('E5', .5), ('D5', .5)],
    [('D5', 1), ('B4', 1), ('G4', 1), ('B4', 1)],
    [('C5', 1), ('E5', .5), ('D5', .5), ('C5', 1), ('G4', 1)],
    [('C5', 2), ('G4', .5), ('E4', .5), ('C4', 1)],
]
CHORDS = ['C', 'G', 'Am', 'F', 'C', 'G', 'F', 'C', 'Am', 'F', 'C', 'G', 'F', 'G', 'C', 'C']
CHORD_NOTES = {'C': ('C3', 'E4', 'G4', 'C5'), 'G': ('G2', 'D4', 'G4', 'B4'),
               'Am': ('A2', 'E4', 'A4', 'C5'), 'F': ('F2', 'F4', 'A4', 'C5')}
FIFTH = {'C': 'G2', 'G': 'D3', 'Am': 'E3', 'F': 'C3'}


def mus1(rng):
    beat = 0.5                     # 120 beats a minute, 16 bars of 4/4: 32 s
    bar = 4 * beat
    total = 16 * bar
    out = [0.0] * int(total * RATE)
    lead = 0.015                   # every note starts this late so the loop point stays quiet
    last_bar = 15
    for b in range(16):
        t0 = b * bar + lead
        # melody: a soft flute
        t = t0
        for name, d in MELODY[b]:
            if name:
                length = d * beat * 0.92
                if b == last_bar:
                    length = min(length, total - t - 0.12)
                mix(out, tone(length, hz(name), [1.0, 0.25, 0.12, 0.04], attack=0.03, release=0.12,
                              vibrato=0.005, vib_rate=5.2), t, 0.30)
            t += d * beat
        ch = CHORDS[b]
        root, *upper = CHORD_NOTES[ch]
        for k in range(4):
            bt = t0 + k * beat
            if k % 2 == 0:         # bass on one and three, root then fifth
                f = hz(root if k == 0 else FIFTH[ch])
                m = modes(0.45, [(f, 1.0, 0.18), (f * 2, 0.35, 0.1), (f * 3, 0.12, 0.05)], attack=0.004)
                mix(out, fade_tail(m, 0.05), bt, 0.5)
            else:                  # marimba offbeat stabs
                for nn in upper:
                    f = hz(nn)
                    m = modes(0.3, [(f, 1.0, 0.09), (f * 4.0, 0.15, 0.02)], attack=0.002)
                    mix(out, fade_tail(m, 0.04), bt, 0.09)
        # a soft organ pad holds the harmony so rests never fall silent
        pad_len = bar + 0.15 if b != last_bar else bar - lead - 0.1
        for nn in upper[:3]:
            mix(out, tone(pad_len, hz(nn) / 2, [1.0, 0.3, 0.1], attack=0.25, release=0.3), t0, 0.035)
        # a light shaker on the eighths, the toy-train chug
        for k in range(8 if b != last_bar else 7):
            s = highpass(noise(0.05, rng), 5000)
            mix(out, apply(s, env_ad(len(s), 0.004, 0.012)), t0 + k * beat / 2, 0.10 if k % 2 else 0.05)
    return out


SOUNDS = {
    'mus1': mus1,
    'btn_click_wav': btn_click_wav,
    'level_complete_mp3': level_complete_mp3,
    'level_fail_mp3': level_fail_mp3,
    'fork': fork,
    'simafor': simafor,
    'train_crash': train_crash,
    'train_start_1': train_start(0),
    'train_start_2': train_start(1),
    'train_start_3': train_start(2),
    'train_start_4': train_start(3),
    'train_stop': train_stop,
    'star': star,
    'railroad_crossing_bells': railroad_crossing_bells,
    'train1': train1,
    'train_crossing_horn': train_crossing_horn,
    'train_goes_by': train_goes_by,
    'train_whistle2': train_whistle2,
    'nature1': nature1,
}
LOOPED = {'mus1'}


def finish(x, looped):
    """Normalise to the target peak and keep both edges silent."""
    x = [v - 0.0 for v in x]
    if not looped:
        x = fade_head(x, 0.002)
        x = fade_tail(x, 0.01)
        x = [0.0] * EDGE + x + [0.0] * EDGE
    peak = max(abs(v) for v in x) or 1.0
    g = PEAK / peak
    return [v * g for v in x]


def write_ogg(path, samples, serial):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, 'in.wav')
        with wave.open(wav, 'wb') as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b''.join(struct.pack('<h', int(round(max(-1.0, min(1.0, v)) * 32767)))
                                   for v in samples))
        subprocess.run(['oggenc', '-Q', '-q', '6', '-s', str(serial), '-o', path, wav], check=True)
        dec = os.path.join(tmp, 'out.wav')
        subprocess.run(['oggdec', '-Q', '-o', dec, path], check=True)
        with wave.open(dec, 'rb') as w:
            raw = w.readframes(w.getnframes())
        vals = struct.unpack('<%dh' % (len(raw) // 2), raw)
        return max(abs(v) for v in vals) / 32768.0, len(vals)


def main():
    outdir = sys.argv[1]
    names = sys.argv[2:] or list(SOUNDS)
    os.makedirs(outdir, exist_ok=True)
    for k, name in enumerate(SOUNDS):
        if name not in names:
            continue
        rng = random.Random(1000 + k)
        x = finish(SOUNDS[name](rng), name in LOOPED)
        peak, n = write_ogg(os.path.join(outdir, name + '.ogg'), x, 7100 + k)
        print('%-24s %6.2f s  peak %6.2f dBFS' % (name, n / RATE, 20 * math.log10(max(peak, 1e-9))))


if __name__ == '__main__':
    main()
