#!/usr/bin/python3
"""Clipping in the game's real mix: records a driver script's run through SDL's disk audio driver
(record_mix) and counts the samples at full scale.

    peaks.py --script WALK [--seed N] [--at S] [--res DIR] [--raw OUT.raw] [--reuse]

Prints the loudest sample, the number of samples at full scale (32767 or -32768: a sum the mixer
had to cut) and how many of the recording's seconds hold one."""

import argparse
import array
import os
import subprocess
import sys
import tempfile

FULL = 32767
RATE = 44100


def full_scale(raw):
    samples = array.array("h")
    with open(raw, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    loudest = max((abs(s) for s in samples), default=0)
    clipped = [i for i, s in enumerate(samples) if s >= FULL or s <= -FULL - 1]
    seconds = {i // (2 * RATE) for i in clipped}
    return loudest, len(clipped), len(seconds), len(samples) / (2.0 * RATE)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--script", required=True)
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--at", type=float, help="seconds to record (default: the script's length)")
    ap.add_argument("--res", help="the resources to play (default: the build's)")
    ap.add_argument("--raw", help="keep the recording here (or read it, with --reuse)")
    ap.add_argument("--reuse", action="store_true")
    ap.add_argument("--recorder", default="build/tools/report/record_mix")
    args = ap.parse_args()
    length = args.at or sum(float(l.split()[1]) for l in open(args.script) if l.startswith("advance"))
    with tempfile.TemporaryDirectory() as tmp:
        raw = args.raw or os.path.join(tmp, "mix.raw")
        if not args.reuse:
            res = ["--resources", args.res] if args.res else []
            subprocess.run([args.recorder, raw, "--seed", str(args.seed), "--screenshot", os.path.join(tmp, "end.png"),
                            "--at", str(length), "--script", args.script] + res,
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        loudest, clipped, seconds, total = full_scale(raw)
    print(f"{total:.1f} s recorded: loudest sample {loudest} ({loudest / FULL:.3f} of full scale), "
          f"{clipped} samples at full scale, in {seconds} of the seconds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
