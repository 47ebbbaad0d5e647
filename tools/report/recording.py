"""Reading the game's real mix (record_mix's 16-bit stereo, 44.1 kHz, headerless) and finding a
clip in it. The driver's event log says when the game started a clip; the recording's clock runs a
little apart from the game's (the disk audio driver keeps its own pace, and a busy machine makes
the game fall behind real time), so each clip is looked for around that time: where the
recording's loudness, 10 ms at a time, follows the clip's own best."""

import array
import math
import os
import subprocess
import sys
import tempfile

RATE = 44100
FRAME = 441          # 10 ms
SEARCH = 1.5         # seconds either side of the logged start, on a first look
NEAR = 0.25          # seconds either side of where the recording's clock puts it, on the second


def samples(path, start, seconds):
    """Interleaved stereo samples of a raw recording from `start` for `seconds` (clipped to it)."""
    first = max(0, int(start * RATE)) * 4
    with open(path, "rb") as f:
        f.seek(first)
        data = f.read(max(0, int(seconds * RATE)) * 4)
    out = array.array("h")
    out.frombytes(data[: len(data) // 2 * 2])
    if sys.byteorder != "little":
        out.byteswap()
    return out


def envelope(stereo):
    """Root-mean-square level of each 10 ms, both channels together."""
    step = 2 * FRAME
    return [math.sqrt(sum(s * s for s in stereo[i:i + step]) / step) for i in range(0, len(stereo) - step + 1, step)]


def clip_samples(path):
    """A sound file as the mixer plays it: 44.1 kHz stereo 16-bit."""
    with tempfile.NamedTemporaryFile(suffix=".raw") as raw:
        subprocess.run(["sox", "-R", "-V1", path, "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16", "-c", "2",
                        raw.name], check=True, stdin=subprocess.DEVNULL)
        return samples(raw.name, 0, os.path.getsize(raw.name) / 4 / RATE)


def locate(recording, clip, logged, around=SEARCH):
    """The second in the recording where `clip` (a sound file) starts, looked for within `around`
    of `logged`; `logged` itself when the recording there is silent."""
    want = envelope(clip_samples(clip))
    start = max(0.0, logged - around)
    have = envelope(samples(recording, start, 2 * around + len(want) * FRAME / RATE))
    if not want or len(have) < len(want):
        return logged
    norm_w = math.sqrt(sum(w * w for w in want)) or 1.0
    best, best_at = -1.0, None
    for lag in range(len(have) - len(want) + 1):
        window = have[lag:lag + len(want)]
        norm_h = math.sqrt(sum(h * h for h in window))
        if norm_h == 0:
            continue
        score = sum(w * h for w, h in zip(want, window)) / (norm_w * norm_h)
        if score > best:
            best, best_at = score, lag
    return logged if best_at is None else start + best_at * FRAME / RATE


def _median(values):
    v = sorted(values)
    return (v[(len(v) - 1) // 2] + v[len(v) // 2]) / 2 if v else 0.0


def locate_all(recording, clips):
    """Where each (sound file, logged start) of one walk starts in its recording. A first look
    finds each clip near its logged time; the recording's clock is then taken as a straight line
    through those finds (the median of their pairwise slopes, so a clip found in the wrong place,
    a short one over other sounds, does not bend it), and each clip is looked for again close to
    where that line puts it."""
    first = [locate(recording, clip, logged) - logged for clip, logged in clips]
    times = [logged for _, logged in clips]
    slopes = [(first[j] - first[i]) / (times[j] - times[i])
              for i in range(len(clips)) for j in range(i + 1, len(clips)) if times[j] > times[i]]
    slope = _median(slopes)
    offset = _median([f - slope * t for f, t in zip(first, times)])
    return [locate(recording, clip, logged + offset + slope * logged, around=NEAR) for clip, logged in clips]
