"""Music and sound effects.

Tunes: ABC notation (resources/tunes) -> abc2midi -> fluidsynth with the TimGM6mb soundfont. A
tune is rendered twice in a row and the second pass is kept, cut to whole bars: its start then
holds the reverb tail of the first pass, so the loop joins without a gap or a click. Effects:
sox `synth` chains (resources/effects.json), cut or padded to the length the game plays them for.
Tunes and effects are set to their loudness targets (loudness.py). Everything is encoded with lame without replay-gain tags, and sox runs with -R (repeatable dither),
so the bytes depend on the recipe only."""

import os
import re
import subprocess
import tempfile

import loudness
from voices import encode_mp3

SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
RATE = "44100"
HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))


def run(cmd, **kw):
    subprocess.run(cmd, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, **kw)


def tune_length(abc_text):
    """Seconds of one pass: "% loop-bars: N" times the bar length from M: and Q:."""
    bars = int(re.search(r"^% loop-bars:\s*(\d+)", abc_text, re.M).group(1))
    num, den = map(int, re.search(r"^M:\s*(\d+)/(\d+)", abc_text, re.M).group(1, 2))
    q = re.search(r"^Q:\s*(\d+)/(\d+)\s*=\s*(\d+)", abc_text, re.M)
    beat = int(q.group(1)) / int(q.group(2))
    bpm = int(q.group(3))
    return bars * (num / den) / beat * 60.0 / bpm


def render_abc(abc_path, wav, passes=2, tmp=None):
    """Renders the tune `passes` times in a row to a stereo wave; returns one pass's length."""
    with open(abc_path, encoding="utf-8") as f:
        text = f.read()
    head, _, body = text.partition("% body\n")
    tmp = tmp or tempfile.mkdtemp()
    abc = os.path.join(tmp, "tune.abc")
    with open(abc, "w", encoding="utf-8") as f:
        f.write(head + body * passes)
    mid = os.path.join(tmp, "tune.mid")
    run(["abc2midi", abc, "-o", mid, "-silent"], stderr=subprocess.DEVNULL)
    run(["fluidsynth", "-ni", "-q", "-g", "0.7", "-r", RATE, "-F", wav, SOUNDFONT, mid],
        stderr=subprocess.DEVNULL)
    return tune_length(text)


def make_tune(recipe, mp3, _out_dir):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        length = render_abc(os.path.join(RESOURCES, recipe["abc"]), raw, passes=2, tmp=tmp)
        loop = os.path.join(tmp, "loop.wav")
        run(["sox", "-R", "-V1", raw, loop, "trim", f"{length:.6f}", f"{length:.6f}", "fade", "t", "0.004",
             "-0", "0.004"])
        levelled = os.path.join(tmp, "levelled.wav")
        loudness.level(loop, levelled, "music")
        encode_mp3(levelled, mp3, quality="4")


def synth_part(part, wav, tmp):
    if "abc" in part:
        raw = os.path.join(tmp, "part_abc.wav")
        render_abc(os.path.join(RESOURCES, part["abc"]), raw, passes=1, tmp=tmp)
        run(["sox", "-R", "-V1", raw, "-r", RATE, "-c", "1", wav] + part.get("fx", []))
    else:
        run(["sox", "-R", "-V1", "-n", "-r", RATE, "-c", "1", wav, "synth"] + part["synth"] + part.get("fx", []))


def make_effect(recipe, mp3, _out_dir):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "fx.wav")
        if "sox" in recipe:
            run(["sox", "-R", "-V1", "-r", RATE, "-c", "1"] + recipe["sox"][:1] + [wav] + recipe["sox"][1:])
        else:
            parts = []
            for i, part in enumerate(recipe["parts"]):
                p = os.path.join(tmp, f"part{i}.wav")
                synth_part(part, p, tmp)
                if part.get("at"):
                    q = os.path.join(tmp, f"part{i}d.wav")
                    run(["sox", "-R", "-V1", p, q, "pad", str(part["at"])])
                    p = q
                parts.append(p)
            if len(parts) == 1:
                os.replace(parts[0], wav)
            elif recipe.get("join") == "mix":
                run(["sox", "-R", "-V1", "-m"] + parts + [wav])
            else:
                run(["sox", "-R", "-V1"] + parts + [wav])
        finish_length(wav, recipe, tmp)
        levelled = os.path.join(tmp, "levelled.wav")
        loudness.level(wav, levelled, "effect")
        encode_mp3(levelled, mp3, quality="4")


def finish_length(wav, recipe, tmp):
    """Normalises (a starting level for the loudness step) and cuts or pads the effect to its exact length, with a short fade-out."""
    out = os.path.join(tmp, "final.wav")
    fx = ["norm", str(recipe.get("level", -3))]
    if "length" in recipe:
        n = recipe["length"]
        fx += ["pad", "0", str(n), "trim", "0", str(n), "fade", "t", "0.002", str(n), str(min(0.08, n / 4))]
    run(["sox", "-R", "-V1", wav, out] + fx)
    os.replace(out, wav)
