#!/usr/bin/env python3
"""Writes Velto's interface sounds as WAV files (mono, 16 bit, 22050 Hz) into
the folder given as the only argument. Every cue is synthesised here from
plain sine partials and filtered noise, with a fixed seed, so the same script
always writes the same files. Standard library only."""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def silenzio(secondi):
    return [0.0] * int(secondi * RATE)


def nota(buf, inizio, freq, durata, ampiezza=0.3, attacco=0.005, caduta=6.0, armoniche=(1.0, 0.35, 0.12)):
    """A struck note: a few harmonics, a short attack and an exponential tail."""
    i0 = int(inizio * RATE)
    n = int(durata * RATE)
    for i in range(n):
        if i0 + i >= len(buf):
            break
        t = i / RATE
        inv = min(1.0, t / attacco) * math.exp(-caduta * t)
        s = 0.0
        for k, a in enumerate(armoniche, start=1):
            s += a * math.sin(2 * math.pi * freq * k * t)
        buf[i0 + i] += ampiezza * inv * s


def soffio(buf, inizio, durata, ampiezza, taglio, forma, seme):
    """Noise through a one-pole low-pass, shaped by `forma(frazione)`."""
    rnd = random.Random(seme)
    i0 = int(inizio * RATE)
    n = int(durata * RATE)
    a = math.exp(-2 * math.pi * taglio / RATE)
    y = 0.0
    for i in range(n):
        if i0 + i >= len(buf):
            break
        y = (1 - a) * rnd.uniform(-1, 1) + a * y
        buf[i0 + i] += ampiezza * forma(i / n) * y * 4


def scrivi(cartella, nome, buf):
    picco = max(1e-9, max(abs(x) for x in buf))
    scala = min(1.0, 0.89 / picco)
    with wave.open(os.path.join(cartella, nome + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        dati = bytearray()
        for x in buf:
            dati += struct.pack("<h", int(max(-1.0, min(1.0, x * scala)) * 32767))
        w.writeframes(bytes(dati))


def hz(semitoni_da_la4):
    return 440.0 * 2 ** (semitoni_da_la4 / 12)


def clic(v):
    b = silenzio(0.04)
    nota(b, 0, 1800 + 260 * v, 0.035, 0.35, 0.0008, 120, (1.0, 0.2))
    soffio(b, 0, 0.012, 0.15, 5000, lambda f: 1 - f, v)
    return b


def accordo(frequenze, passo, durata, ampiezza=0.22, caduta=4.0):
    b = silenzio(passo * len(frequenze) + durata)
    for k, f in enumerate(frequenze):
        nota(b, k * passo, f, durata, ampiezza, 0.006, caduta)
    return b


def benvenuto():
    """Follows the welcome picture: four plucks as the dots spring in, an
    orange then a green note per dot, the star's chord, the pop, the word's
    rising arpeggio and a long soft tail."""
    b = silenzio(7.3)
    for n, t in enumerate((0.13, 0.25, 0.37, 0.49)):
        nota(b, t, hz(3 + [0, 4, 7, 12][n]), 0.6, 0.16, 0.004, 7)
    for n in range(4):
        nota(b, 1.01 + 0.1 * n, hz(5 + [0, 3, 7, 10][n]), 0.5, 0.12, 0.01, 6)
        nota(b, 1.72 + 0.1 * n, hz(8 + [0, 4, 7, 11][n]), 0.6, 0.13, 0.01, 5)
    for f in (hz(-4), hz(0), hz(3), hz(8)):
        nota(b, 2.5, f, 1.2, 0.08, 0.08, 2.5)
    soffio(b, 3.0, 0.25, 0.05, 1800, lambda f: math.sin(math.pi * f), 7)
    nota(b, 3.12, hz(-9), 0.4, 0.2, 0.003, 10)
    for a in range(5):
        nota(b, 3.62 + 0.06 * a, hz(3 + [0, 4, 7, 11, 15][a]), 1.4, 0.09, 0.01, 3)
    for f in (hz(-9), hz(-5), hz(-2), hz(3)):
        nota(b, 3.9, f, 3.4, 0.05, 0.6, 0.9)
    return b


def respiro(tono, lato):
    """A breath: shaped noise and a quiet tone, a step higher per tone."""
    durata = 2.6 if lato == "a" else 2.9
    b = silenzio(durata)
    soffio(b, 0, durata, 0.05, 600 + 120 * tono, lambda f: math.sin(math.pi * f) ** 2, tono * 10 + (lato == "b"))
    base = hz(-12 + [0, 2, 4, 7, 9][tono - 1] + (0 if lato == "a" else 7))
    inv = silenzio(durata)
    nota(inv, 0, base, durata, 0.06, 1.0, 0.4, (1.0, 0.25))
    for i in range(len(b)):
        b[i] += inv[i] * math.sin(math.pi * i / len(b))
    return b


def tutti():
    s = {}
    for v in range(1, 9):
        s["clic-%d" % v] = clic(v)
    for n in range(1, 4):
        s["sezione-%d" % n] = accordo([hz(3 + 4 * (n - 1)), hz(10 + 4 * (n - 1))], 0.07, 0.7)
    for n in range(1, 4):
        s["strumento-nota-%d" % n] = accordo([hz(-2 + 3 * n)], 0, 0.4, 0.18, 7)
    s["benvenuto"] = benvenuto()
    s["inizio-controllo"] = accordo([hz(0), hz(7)], 0.09, 0.5)
    s["controllo-finito"] = accordo([hz(3), hz(7), hz(10), hz(15)], 0.08, 0.9)
    pulisce = silenzio(0.5)
    soffio(pulisce, 0, 0.5, 0.12, 2500, lambda f: math.sin(math.pi * f), 3)
    s["inizio-pulizia"] = pulisce
    s["pulizia-finita"] = accordo([hz(10), hz(15), hz(22)], 0.06, 0.8, 0.16)
    s["minaccia"] = accordo([hz(-7), hz(-10)], 0.16, 0.7, 0.26, 3)
    s["avviso"] = accordo([hz(7), hz(3)], 0.12, 0.5)
    saluto = silenzio(0.35)
    for k, f in enumerate((hz(7), hz(11), hz(14))):
        nota(saluto, 0.05 * k, f, 0.25, 0.16, 0.003, 12)
    s["saluto"] = saluto
    s["strumento-fatto"] = accordo([hz(5), hz(12)], 0.07, 0.5)
    pulendo = silenzio(0.4)
    soffio(pulendo, 0, 0.4, 0.08, 1500, lambda f: math.sin(math.pi * f), 5)
    s["strumento-pulisce"] = pulendo
    s["strumento-pulito"] = accordo([hz(19)], 0, 0.6, 0.16, 5)
    for tono in range(1, 6):
        for lato in ("a", "b"):
            s["respiro-%d%s" % (tono, lato)] = respiro(tono, lato)
    return s


def main():
    if len(sys.argv) != 2:
        print("uso: suoni.py <cartella>", file=sys.stderr)
        return 64
    os.makedirs(sys.argv[1], exist_ok=True)
    for nome, buf in tutti().items():
        scrivi(sys.argv[1], nome, buf)
    return 0


if __name__ == "__main__":
    sys.exit(main())
