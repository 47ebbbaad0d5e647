"""Loudness levelling: every voice, tune and effect is set to a loudness target (EBU R128
integrated loudness, measured by ffmpeg's ebur128 filter) instead of a peak level, so what the
game plays stands in a known relation: at the game's volumes (music at 0.5, everything else at 1)
a voice stands well above the music under it, and an effect sits between the two.

Loudness is measured as the game plays a file: a mono file comes out of both speakers, so it is
measured as dual mono (3 dB above the same samples in one channel). A clip shorter than the
measure's 400 ms blocks is measured looped, which is the loudness of the sound while it sounds."""

import math
import re
import subprocess
import wave

# Loudness as played, LUFS. The gap voice over music at the game's music volume (0.5, -6 dB) is
# VOICE - (MUSIC - 6) = 15 LU on the integrated figures; a word's own loudness and the music's
# under it each swing a few LU around them, so this keeps the word at least 12 dB above the music.
TARGETS = {"voice": -16.0, "effect": -20.0, "music": -25.0}
# A voice brought up to its target may not fit under full scale: a limiter holds its peaks here.
PEAK_CEILING_DB = -1.0
# Loops of a short clip reach at least this long before they are measured.
MEASURED_SECONDS = 3.0

_SUMMARY = re.compile(r"Parsed_ebur128_(\d+) @ \S+\] Summary:.*?Integrated loudness:\s*I:\s*(-?[\d.]+) LUFS"
                      r".*?Sample peak:\s*Peak:\s*(-?[\d.]+|-inf) dBFS", re.S)


def seconds(path):
    try:
        with wave.open(path) as w:
            return w.getnframes() / float(w.getframerate())
    except (wave.Error, EOFError):   # a header the wave module does not read (float, extensible)
        res = subprocess.run(["sox", "--i", "-D", path], capture_output=True, text=True, check=True,
                             stdin=subprocess.DEVNULL)
        return float(res.stdout.strip() or 0)


def _loops(path):
    length = seconds(path)
    return math.ceil(MEASURED_SECONDS / length) - 1 if 0 < length < MEASURED_SECONDS else 0


def measure_many(paths):
    """[(integrated loudness as the game plays it in LUFS, or None for silence; sample peak in
    dBFS)] of sound files, all in one ffmpeg run (its start costs more than a clip's measure)."""
    if not paths:
        return []
    cmd = ["ffmpeg", "-hide_banner", "-nostats", "-nostdin"]
    for p in paths:
        cmd += ["-stream_loop", str(_loops(p)), "-i", p]
    graph = ";".join(f"[{i}:a]ebur128=framelog=verbose:dualmono=true:peak=sample[m{i}]" for i in range(len(paths)))
    cmd += ["-filter_complex", graph]
    for i in range(len(paths)):
        cmd += ["-map", f"[m{i}]", "-f", "null", "-"]
    res = subprocess.run(cmd, capture_output=True, text=True, check=True)
    # ffmpeg may print a summary of a first, unused graph too: the last one of each filter counts.
    found = {}
    for m in _SUMMARY.finditer(res.stderr):
        lufs, peak = float(m.group(2)), m.group(3)
        found[int(m.group(1))] = (None if lufs <= -69.9 else lufs,   # -70: silence, nothing passed the gate
                                  -120.0 if peak == "-inf" else float(peak))
    missing = [paths[i] for i in range(len(paths)) if i not in found]
    if missing:
        raise RuntimeError(f"ffmpeg gave no loudness for {missing[0]}")
    return [found[i] for i in range(len(paths))]


def measure_with_peak(path):
    return measure_many([path])[0]


def measure(path):
    """Integrated loudness of a sound file as the game plays it, LUFS; None for silence."""
    return measure_with_peak(path)[0]


def level(src, dst, kind, measured=None):
    """Writes `src` set to the loudness target of its kind ("voice", "effect", "music") into
    `dst`; returns the gain applied in dB. Peaks above the ceiling are limited, never clipped.
    `measured`: src's (loudness, peak) when already measured (measure_many)."""
    if kind not in TARGETS:
        raise ValueError(f"no loudness target for {kind!r}")
    lufs, peak = measured or measure_with_peak(src)
    gain = 0.0 if lufs is None else TARGETS[kind] - lufs
    if peak + gain <= PEAK_CEILING_DB:
        # Nothing to limit: a plain gain (sox, -R: no random dither).
        subprocess.run(["sox", "-R", "-V1", src, dst, "gain", f"{gain:.3f}"], check=True, stdin=subprocess.DEVNULL)
        return gain
    # A look-ahead limiter (ffmpeg's alimiter, its delay compensated) holds the peaks at the
    # ceiling; it does nothing to a sound whose peaks stay under it. Plain 16-bit output, no tags.
    ceiling = 10 ** (PEAK_CEILING_DB / 20)
    subprocess.run(["ffmpeg", "-y", "-hide_banner", "-loglevel", "error", "-nostdin", "-i", src,
                    "-af", f"volume={gain:.3f}dB,alimiter=limit={ceiling:.4f}:attack=5:release=50:level=disabled:latency=true",
                    "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact", "-c:a", "pcm_s16le", dst],
                   check=True)
    return gain


