"""Loudness levelling: every voice, tune and effect is set to a loudness target (EBU R128
integrated loudness, measured by ffmpeg's ebur128 filter) instead of a peak level, so what the
game plays stands in a known relation: at the game's volumes (music at 0.5, everything else at 1)
a voice stands well above the music under it, and an effect sits between the two.

Loudness is measured as the game plays a file: a mono file comes out of both speakers, so it is
measured as dual mono (3 dB above the same samples in one channel). A clip shorter than the
measure's 400 ms blocks is measured looped, which is the loudness of the sound while it sounds."""

import math
import os
import re
import subprocess
import tempfile

# Loudness as played, LUFS. The gap voice over music at the game's music volume (0.5, -6 dB) is
# VOICE - (MUSIC - 6) = 15 LU on the integrated figures; a word's own loudness and the music's
# under it each swing a few LU around them, so this keeps the word at least 12 dB above the music.
TARGETS = {"voice": -16.0, "effect": -20.0, "music": -25.0}
# A voice brought up to its target may not fit under full scale: a limiter holds its peaks here.
PEAK_CEILING_DB = -1.0
# Loops of a short clip reach at least this long before they are measured.
MEASURED_SECONDS = 3.0

_INTEGRATED = re.compile(r"Integrated loudness:\s*I:\s*(-?[\d.]+) LUFS")


def seconds(wav):
    res = subprocess.run(["sox", "--i", "-D", wav], capture_output=True, text=True, check=True,
                         stdin=subprocess.DEVNULL)
    return float(res.stdout.strip() or 0)


def measure(wav):
    """Integrated loudness of a sound file sox and ffmpeg read as the game plays it, LUFS; None for silence."""
    length = seconds(wav)
    if length <= 0:
        return None
    with tempfile.TemporaryDirectory() as tmp:
        src = wav
        if length < MEASURED_SECONDS:
            src = os.path.join(tmp, "looped.wav")
            subprocess.run(["sox", "-R", "-V1", wav, src, "repeat", str(math.ceil(MEASURED_SECONDS / length))],
                           check=True, stdin=subprocess.DEVNULL)
        res = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-nostdin", "-i", src,
                              "-af", "ebur128=framelog=verbose:dualmono=true", "-f", "null", "-"],
                             capture_output=True, text=True, check=True)
    m = _INTEGRATED.search(res.stderr)
    if not m:
        raise RuntimeError(f"ffmpeg gave no integrated loudness for {wav}")
    lufs = float(m.group(1))
    # ebur128 reports silence (no block above its absolute gate) as -70 LUFS.
    return None if lufs <= -69.9 else lufs


def level(src, dst, kind):
    """Writes `src` set to the loudness target of its kind ("voice", "effect", "music") into
    `dst`; returns the gain applied in dB. Peaks above the ceiling are limited, never clipped."""
    if kind not in TARGETS:
        raise ValueError(f"no loudness target for {kind!r}")
    lufs = measure(src)
    gain = 0.0 if lufs is None else TARGETS[kind] - lufs
    # A look-ahead limiter (ffmpeg's alimiter, its delay compensated) holds the peaks at the
    # ceiling; it does nothing to a sound whose peaks stay under it. Plain 16-bit output, no tags.
    ceiling = 10 ** (PEAK_CEILING_DB / 20)
    subprocess.run(["ffmpeg", "-y", "-hide_banner", "-loglevel", "error", "-nostdin", "-i", src,
                    "-af", f"volume={gain:.3f}dB,alimiter=limit={ceiling:.4f}:attack=5:release=50:level=disabled:latency=true",
                    "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact", "-c:a", "pcm_s16le", dst],
                   check=True)
    return gain


