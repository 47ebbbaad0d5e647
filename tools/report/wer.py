#!/usr/bin/python3
"""Word error rate of the game's voices, per category, alone and in the game's real mix.

    wer.py --res DIR [--jobs N] [--mix real|simulated] [--keep DIR] [--game BIN] [--recorder BIN]

The listener is pocketsphinx with its generic US English models (listener.py). For every
category it hears the item names as the Learn scene says them ("A is for Apple", "Duck"):
- alone: each clip by itself;
- in the mix: with --mix real (the default) the desktop game walks through the category's Learn
  scene at real-time speed with SDL's disk audio driver writing the mixer's real output
  (record_mix), and each name is cut from that recording over the clip's own length where it
  starts (found near the time the driver's event log gives, recording.py), then heard with the
  same silence around it as a clip alone, so the two figures differ by what the mix puts under
  the word; with --mix simulated each clip is laid over a tune at the game's volumes instead (fast).
Then the other checked clips (letters and words said alone, Play requests, animal sounds, screen
titles and praise) alone, and the twenty worst item names with what was heard.
--keep DIR keeps the recordings and the walks that made them."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "assets"))

import catalogue as C  # noqa: E402
import listener  # noqa: E402
import recording  # noqa: E402
import names  # noqa: E402
import workers  # noqa: E402

RATE = 44100
# Each category's item names: the Learn scene's clips, and the tile that opens the category on
# the category screen (design units, origin bottom left). Both letter categories say the same clips.
CATEGORIES = [("Letters", 1, (354, 880)), ("Numbers", 3, (195, 799)), ("Colors", 4, (137, 619)),
              ("Shapes", 5, (625, 544)), ("Toys", 6, (495, 399)), ("Farm animals", 7, (592, 689)),
              ("Zoo animals", 8, (355, 694)), ("Fruits", 9, (310, 324)), ("Vegetables", 10, (125, 424))]
NEXT_ARROW = (683, 574)
STEP = 4.0   # seconds per item: the name, then music alone until the next one
INTRO = ["advance 4", "tap 409 401", "advance 3", "tap {x} {y}", "advance 3.5", "tap 369 475", "advance 2",
         "tap 207 729", "advance 5"]
OTHER_GROUPS = [("Letters and words said alone", ("sndview1_alpha_", "sndview1_alphaObj_")),
                ("Play requests", ("sndview2_", "sndall_", "tap all the")),
                ("Animal sounds", ("sndview1_anim",))]
_EVENT = re.compile(r'^(\d+\.\d+) effect play "([^"]+)"')


def learn_clip(category, item):
    return f"sndview1_level{1 if category in (1, 2) else category}_{item}.mp3"


def walk(category, tile):
    lines = [l.format(x=tile[0], y=tile[1]) for l in INTRO]
    for _ in range(C.item_count(category) - 1):
        lines += [f"tap {NEXT_ARROW[0]} {NEXT_ARROW[1]}", f"advance {STEP}"]
    return "\n".join(lines) + "\n"


def duration(path):
    res = subprocess.run(["sox", "--i", "-D", path], capture_output=True, text=True, stdin=subprocess.DEVNULL)
    return float(res.stdout.strip() or 0)


def record_category(args, name, category, tile, folder):
    """Records the category's Learn walk; returns {clip: piece of the recording holding it}."""
    script = os.path.join(folder, f"learn_{category}.txt")
    with open(script, "w") as f:
        f.write(walk(category, tile))
    log = subprocess.run([args.game, "--headless", "--seed", "7", "--resources", args.res, "--script", script],
                         input="", capture_output=True, text=True).stdout
    starts = {}
    for line in log.splitlines():
        m = _EVENT.match(line)
        if m and m.group(2) not in starts:
            starts[m.group(2)] = float(m.group(1))
    length = sum(float(l.split()[1]) for l in open(script) if l.startswith("advance"))
    raw = os.path.join(folder, f"learn_{category}.raw")
    subprocess.run([args.recorder, raw, "--seed", "7", "--resources", args.res, "--screenshot",
                    os.path.join(folder, f"learn_{category}.png"), "--at", str(length), "--script", script],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pieces = {}
    heard = [(item, learn_clip(category, item)) for item in range(1, C.item_count(category) + 1)
             if learn_clip(category, item) in starts]
    found = recording.locate_all(raw, [(os.path.join(args.res, clip), starts[clip]) for _, clip in heard])
    for (item, clip), at in zip(heard, found):
        piece = os.path.join(folder, f"mix_{category}_{item}.wav")
        # No margin: one took in what sounds before and after the word (the Learn scene's pop
        # just before each name, the music before it gives way to the voice).
        subprocess.run(["sox", "-R", "-V1", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16", "-c", "2", raw,
                        piece, "trim", f"{at:.3f}", f"{duration(os.path.join(args.res, clip)):.3f}"], check=True,
                       stdin=subprocess.DEVNULL)
        pieces[clip] = piece
    return pieces


def percent(errors, words):
    return 100.0 * errors / max(1, words)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--res", required=True)
    ap.add_argument("--jobs", type=int, default=None)
    ap.add_argument("--mix", choices=["real", "simulated"], default="real")
    ap.add_argument("--keep", help="keep the recordings and walks here")
    ap.add_argument("--game", default="build/tumbleroot")
    ap.add_argument("--recorder", default="build/tools/report/record_mix")
    args = ap.parse_args()
    jobs = args.jobs or workers.default_jobs()
    checked = {j.id: j.recipe["text"] for j in names.voice_jobs() if j.recipe.get("check", True)}
    missing = [c for c in checked if not os.path.exists(os.path.join(args.res, c))]
    for c in missing:
        print(f"missing clip, not scored: {c}", file=sys.stderr)
    present = [c for c in checked if c not in missing]
    alone = dict(zip(present, listener.hear([os.path.join(args.res, c) for c in present], jobs=jobs)))

    items = {cat: [learn_clip(cat, k) for k in range(1, C.item_count(cat) + 1) if learn_clip(cat, k) in alone]
             for _, cat, _ in CATEGORIES}
    folder = args.keep or tempfile.mkdtemp(prefix="wer-")
    os.makedirs(folder, exist_ok=True)
    try:
        if args.mix == "real":
            # Each walk plays in real time; a few at once keep the machine's other work going.
            with ThreadPoolExecutor(min(4, jobs)) as pool:
                parts = list(pool.map(lambda c: record_category(args, *c, folder), CATEGORIES))
            pieces = {clip: p for part in parts for clip, p in part.items()}
            order = sorted(pieces)
            mixed = dict(zip(order, listener.hear([pieces[c] for c in order], jobs=jobs)))
        else:
            import voice_search
            order = [c for cat in items.values() for c in cat]
            mixed = dict(zip(order, listener.hear([os.path.join(args.res, c) for c in order],
                                                  under=[voice_search.tune_for(c, args.res) for c in order], jobs=jobs)))
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)

    print(f"Item names as the Learn scene says them; pocketsphinx, generic US English model; mix: {args.mix}")
    print(f"{'category':<16}{'clips':>6}{'words':>7}{'alone':>9}{'in the mix':>12}")
    totals = [0, 0, 0, 0, 0]
    scored = []
    for label, cat, _ in CATEGORIES:
        e_alone = e_mix = n = n_mix = 0
        for clip in items[cat]:
            text = checked[clip]
            ea, n1, _ = listener.score(clip, text, alone[clip])
            e_alone += ea
            n += n1
            if clip in mixed:
                em, _, _ = listener.score(clip, text, mixed[clip])
                e_mix += em
                n_mix += n1
            else:
                em = None
            scored.append((ea + (em or 0), clip, text, alone[clip], mixed.get(clip)))
        print(f"{label:<16}{len(items[cat]):>6}{n:>7}{percent(e_alone, n):>8.1f}%{percent(e_mix, n_mix):>11.1f}%"
              + ("" if n_mix == n else f"  (mix: {n_mix} of the words heard)"))
        for i, v in enumerate((len(items[cat]), n, e_alone, e_mix, n_mix)):
            totals[i] += v
    print(f"{'all item names':<16}{totals[0]:>6}{totals[1]:>7}{percent(totals[2], totals[1]):>8.1f}%"
          f"{percent(totals[3], totals[4]):>11.1f}%")
    print()
    print("Other clips, alone:")
    for label, prefixes in OTHER_GROUPS + [("Screens and praise", None)]:
        group = [c for c in present if (c.startswith(prefixes) if prefixes else
                                        not any(c.startswith(p) for _, ps in OTHER_GROUPS for p in ps)
                                        and not c.startswith("sndview1_level"))]
        e = n = 0
        for c in group:
            ea, n1, _ = listener.score(c, checked[c], alone[c])
            e += ea
            n += n1
        print(f"  {label:<30}{len(group):>5} clips {n:>5} words  {percent(e, n):5.1f}%")
    print()
    print("The twenty worst item names (errors alone + in the mix):")
    for errs, clip, text, a, m in sorted(scored, key=lambda s: (-s[0], s[1]))[:20]:
        if errs == 0:
            break
        print(f"  {errs}  {clip:<26} {text!r:<24} alone: {a!r:<28} mix: {m!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
