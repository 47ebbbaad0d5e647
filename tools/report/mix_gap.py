#!/usr/bin/python3
"""How far each voice stands above the music in the game's real mix.

    mix_gap.py --res DIR --script WALK [--seed N] [--at S] [--raw OUT.raw] [--game BIN] [--recorder BIN]

Plays WALK (a driver script) twice: once on the headless driver, whose event log says when each
sound starts, and once in the desktop game at real-time speed through SDL's disk audio driver
(record_mix), which writes the mixer's real output. On that recording, for every voice clip the
walk plays over music, the word's loudness is the highest momentary loudness (EBU R128, 400 ms,
ffmpeg's ebur128) while the word sounds, and the music's is the mean momentary loudness of the
music-only stretch around it (no other sound playing). The gap is the voice's own part of the word's
loudness (the music's power taken out) over the music's. Each word is found in the recording near
its logged start (recording.py). Prints one line per word and the least gap.
"""

import argparse
import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "assets"))

import names  # noqa: E402
import recording  # noqa: E402

RATE = 44100
BLOCK = 0.4          # the momentary loudness window
AROUND = 3.0         # seconds around a word searched for music alone
_EVENT = re.compile(r'^(\d+\.\d+) effect play "([^"]+)"')
_MUSIC = re.compile(r'^(\d+\.\d+) music (play|volume|stop)')
_FRAME = re.compile(r"t:\s*([\d.]+)\s+TARGET:\S+ LUFS\s+M:\s*(-?[\d.]+)")


def events(game, script, seed, res):
    with open(script, encoding="utf-8") as f:
        text = f.read()
    res_args = ["--resources", res] if res else []
    log = subprocess.run([game, "--headless", "--seed", str(seed)] + res_args, input=text + "\nquit\n",
                         capture_output=True, text=True, check=True).stdout
    out = []
    for line in log.splitlines():
        m = _EVENT.match(line)
        if m:
            out.append((float(m.group(1)), m.group(2)))
    return out, log


def duration(path, cache={}):
    if path not in cache:
        res = subprocess.run(["sox", "--i", "-D", path], capture_output=True, text=True, stdin=subprocess.DEVNULL)
        cache[path] = float(res.stdout.strip() or 0)
    return cache[path]


def momentary(raw):
    """(time, LUFS) every 100 ms: the loudness of the 400 ms before that time."""
    res = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-nostdin", "-v", "verbose", "-f", "s16le",
                          "-ar", str(RATE), "-ac", "2", "-i", raw, "-af", "ebur128=framelog=verbose", "-f", "null", "-"],
                         capture_output=True, text=True)
    return [(float(m.group(1)), float(m.group(2))) for m in map(_FRAME.search, res.stderr.splitlines()) if m]


def power(lufs):
    return 10 ** (lufs / 10)


def gaps(frames, evs, res, checked, raw):
    result = []
    words = [(t, f) for t, f in evs if f in checked]
    found = recording.locate_all(raw, [(os.path.join(res, f), t) for t, f in words])
    for (logged, f), at in zip(words, found):
        # The recording's clock near this word: every logged time moves by the word's offset.
        shift = at - logged
        busy = [(t + shift, t + shift + duration(os.path.join(res, g))) for t, g in evs]
        t = logged + shift
        end = t + duration(os.path.join(res, f))
        # Frames whose whole window lies in the word; a word shorter than a window: the frame
        # that ends with it. Frames another sound overlaps are left out where the word has others.
        others = [(a, b) for a, b in busy if (a, b) != (t, end)]
        inside = [(x, m) for x, m in frames if x - BLOCK >= t - 0.05 and x <= end + 0.05]
        if not inside:
            inside = [(x, m) for x, m in frames if abs(x - end) <= 0.05]
        clear = [m for x, m in inside if not any(a < x and x - BLOCK < b for a, b in others)]
        inside = clear or [m for _, m in inside]
        alone = [m for x, m in frames if t - AROUND <= x - BLOCK and x <= end + AROUND
                 and not any(a < x and x - BLOCK < b for a, b in busy)]
        if not inside or len(alone) < 3:
            result.append((logged, f, None, None, None))
            continue
        word = max(inside)
        music = 10 * math.log10(sum(map(power, alone)) / len(alone))
        voice = power(word) - power(music)
        gap = 10 * math.log10(voice / power(music)) if voice > 0 else -99.0
        result.append((logged, f, word, music, gap))
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--res", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--at", type=float, help="seconds to record (default: the script's length)")
    ap.add_argument("--raw", help="keep the recording here (or read it, with --reuse)")
    ap.add_argument("--reuse", action="store_true", help="measure the recording --raw names, do not record")
    ap.add_argument("--game", default="build/tumbleroot")
    ap.add_argument("--recorder", default="build/tools/report/record_mix")
    args = ap.parse_args()
    evs, _ = events(args.game, args.script, args.seed, args.res)
    length = args.at or sum(float(l.split()[1]) for l in open(args.script) if l.startswith("advance"))
    with tempfile.TemporaryDirectory() as tmp:
        raw = args.raw or os.path.join(tmp, "mix.raw")
        if not args.reuse:
            subprocess.run([args.recorder, raw, "--seed", str(args.seed), "--resources", args.res, "--screenshot",
                            os.path.join(tmp, "end.png"), "--at", str(length), "--script", args.script],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        frames = momentary(raw)
        checked = {j.id for j in names.voice_jobs() if j.recipe.get("check", True)}
        measured = gaps(frames, evs, args.res, checked, raw)
    worst = None
    for t, f, word, music, gap in measured:
        if gap is None:
            print(f"{t:7.2f}  {f:40s}  no music-only stretch around it")
            continue
        print(f"{t:7.2f}  {f:40s}  word {word:6.1f} LUFS  music {music:6.1f} LUFS  gap {gap:5.1f} dB")
        worst = gap if worst is None else min(worst, gap)
    if worst is None:
        print("no voice over music measured")
        return 1
    print(f"least gap voice over music: {worst:.1f} dB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
