#!/usr/bin/python3
"""How far each voice stands above the music in the game's real mix.

    mix_gap.py --res DIR --script WALK [--seed N] [--at S] [--raw OUT.raw] [--game BIN] [--recorder BIN]

Plays WALK (a driver script) on the headless driver, whose event log says when each sound starts,
and twice in the desktop game at real-time speed through SDL's disk audio driver (record_mix),
which writes the mixer's real output: once as it is, and once with every effect the walk plays
replaced by silence of its own length, so that the second recording holds the music alone, as
the mixer plays it under each voice (it lowers the music under speech by the file's name, not by
what the file holds). For every voice clip the walk plays over music, the word's loudness is the
highest momentary loudness (EBU R128, 400 ms, ffmpeg's ebur128) while the word sounds in the first
recording (found near its logged start, recording.py), and the music under it is the mean
momentary loudness of the second recording over the word (where the music falls, near the word's
logged start; a window a little longer than a short word takes in music from before it, so the
figure errs low). The gap is the voice's own part of the word's loudness (the music's power taken
out) over the music under it. Beside it: the gap over the mean of the music-only stretch around the
word in the first recording, the measure of a mix where the music does not give way. Prints one
line per word and the least gaps.
"""

import argparse
import math
import os
import re
import shutil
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
SLACK = 0.05         # a window may start this much before a word or end this much after it
FALL_SEARCH = 0.4    # seconds either side of where the music is looked for falling under a word
FALL_DB = 6.0        # the least fall that counts as the music giving way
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


def gap(word, music):
    """dB of the voice's own power (the word's with the music's taken out) over the music's."""
    voice = power(word) - power(music)
    return 10 * math.log10(voice / power(music)) if voice > 0 else -99.0


def silent_copy(res, files, into):
    """A resource folder like `res` (links to its files) in which `files` are silence of their own
    length, so the game walks the same and the recording holds the music alone."""
    for name in os.listdir(res):
        os.symlink(os.path.join(os.path.abspath(res), name), os.path.join(into, name))
    for f in files:
        os.remove(os.path.join(into, f))
        subprocess.run(["sox", "-R", "-V1", "-n", "-r", "22050", "-c", "1", os.path.join(into, f), "trim", "0",
                        f"{duration(os.path.join(res, f)):.3f}"], check=True, stdin=subprocess.DEVNULL)


def music_falls(music_raw, near):
    """Where, within FALL_SEARCH of `near`, the music-only recording falls the most from one 50 ms
    to the 50 ms after the next (the mixer's duck takes 40 ms); `near` when it falls by less than
    FALL_DB (a mix whose music does not give way)."""
    start = max(0.0, near - FALL_SEARCH)
    level = [20 * math.log10(max(e, 1.0)) for e in recording.envelope(recording.samples(music_raw, start, 2 * FALL_SEARCH + 0.15))]
    best, best_at = FALL_DB, None
    for i in range(5, len(level) - 9):
        fall = sum(level[i - 5:i]) / 5 - sum(level[i + 4:i + 9]) / 5
        if fall > best:
            best, best_at = fall, i
    return near if best_at is None else start + best_at * recording.FRAME / RATE


def gaps(frames, music_frames, evs, res, checked, raw, music_raw):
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
        inside = [(x, m) for x, m in frames if x - BLOCK >= t - SLACK and x <= end + SLACK]
        if not inside:
            inside = [(x, m) for x, m in frames if abs(x - end) <= SLACK]
        clear = [m for x, m in inside if not any(a < x and x - BLOCK < b for a, b in others)]
        inside = clear or [m for _, m in inside]
        alone = [m for x, m in frames if t - AROUND <= x - BLOCK and x <= end + AROUND
                 and not any(a < x and x - BLOCK < b for a, b in busy)]
        # The music recording's own clock: where its music gives way near this word.
        m_start = music_falls(music_raw, at)
        m_end = m_start + (end - t)
        below = [m for x, m in music_frames if x - BLOCK >= m_start - SLACK and x <= m_end + SLACK]
        if not below:
            below = [m for x, m in music_frames if abs(x - m_end) <= SLACK]
        if not inside or not below:
            result.append((logged, f, None, None, None, None, None))
            continue
        word = max(inside)
        under = 10 * math.log10(sum(map(power, below)) / len(below))
        around = 10 * math.log10(sum(map(power, alone)) / len(alone)) if len(alone) >= 3 else None
        result.append((logged, f, word, under, gap(word, under), around,
                       gap(word, around) if around is not None else None))
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--res", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--at", type=float, help="seconds to record (default: the script's length)")
    ap.add_argument("--raw", help="keep the recording here, and the music-only one as RAW.music (or read "
                    "them, with --reuse)")
    ap.add_argument("--reuse", action="store_true", help="measure the recording --raw names, do not record")
    ap.add_argument("--game", default="build/tumbleroot")
    ap.add_argument("--recorder", default="build/tools/report/record_mix")
    args = ap.parse_args()
    evs, _ = events(args.game, args.script, args.seed, args.res)
    length = args.at or sum(float(l.split()[1]) for l in open(args.script) if l.startswith("advance"))
    with tempfile.TemporaryDirectory() as tmp:
        raw = args.raw or os.path.join(tmp, "mix.raw")
        music_raw = (args.raw or os.path.join(tmp, "mix.raw")) + ".music"
        if not args.reuse:
            silent = os.path.join(tmp, "silent")
            os.makedirs(silent)
            silent_copy(args.res, sorted({f for _, f in evs}), silent)
            for res, out in ((args.res, raw), (silent, music_raw)):
                subprocess.run([args.recorder, out, "--seed", str(args.seed), "--resources", res, "--screenshot",
                                os.path.join(tmp, "end.png"), "--at", str(length), "--script", args.script],
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shutil.rmtree(silent)
        checked = {j.id for j in names.voice_jobs() if j.recipe.get("check", True)}
        measured = gaps(momentary(raw), momentary(music_raw), evs, args.res, checked, raw, music_raw)
    worst = worst_around = None
    for t, f, word, under, gap_under, around, gap_around in measured:
        if gap_under is None:
            print(f"{t:7.2f}  {f:40s}  not measured: no music found under it")
            continue
        beside = (f"(music around it {around:6.1f} LUFS, gap {gap_around:5.1f} dB)" if gap_around is not None
                  else "(no music-only stretch around it)")
        print(f"{t:7.2f}  {f:40s}  word {word:6.1f} LUFS  music under it {under:6.1f} LUFS  gap {gap_under:5.1f} dB  "
              + beside)
        worst = gap_under if worst is None else min(worst, gap_under)
        if gap_around is not None:
            worst_around = gap_around if worst_around is None else min(worst_around, gap_around)
    if worst is None:
        print("no voice over music measured")
        return 1
    print(f"least gap voice over the music under it: {worst:.1f} dB")
    if worst_around is not None:
        print(f"least gap voice over the music around it: {worst_around:.1f} dB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
