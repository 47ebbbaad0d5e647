"""How each voice clip is rendered beyond its recipe: the settings the rendering search
(voice_search.py) chose for it, kept as data in resources/voice_renderings.json so that a person can
read and override any word, and the pronunciation lexicon the synthesiser is given.

    {"lexicon": {"chameleon": "k ax0 m iy1 l iy0 ax0 n"},
     "clips": {"sndview1_level7_5.mp3": {"pitch": -100, "tempo": 0.9, "pause": 0.25, "ending": "!"}}}

A clip's settings, every one optional: `say` the words the synthesiser is given instead of the
recipe's (a spelling it says more clearly: "H, is for helicopter." where "aitch" is heard as "she"), `rate`
its speaking speed in the synthesiser itself (0.9 is slower), `pitch` cents added to the clip's own
pitch, `tempo` its speed after synthesis (sox tempo, 1 = as synthesised), `pause` seconds of silence
kept before and after the word (the carrier pause; 0.08 otherwise), `ending` the punctuation the
synthesiser is given at the sentence's end ("." or "!", for a voice whose intonation follows it:
the narrator's says both alike). Lexicon entries are CMU dictionary phones with
stress digits on the vowels; festival syllabifies them itself, and every clip that says the word uses
them. A settings key with an underscore in front is a note and is ignored."""

import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
PATH = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "voice_renderings.json"))
SETTINGS = {"say": str, "rate": (int, float), "pitch": (int, float), "tempo": (int, float), "pause": (int, float),
            "ending": str}
# Bounds a hand edit may not pass: beyond them a voice stops sounding like the narrator.
BOUNDS = {"rate": (0.7, 1.3), "tempo": (0.5, 1.5), "pitch": (-400, 400), "pause": (0.0, 1.0)}
ENDINGS = (".", "!")
DEFAULT_PAUSE = 0.08


def load(path=PATH):
    """(lexicon, clips) from the file; a missing file is no settings. Unknown or malformed
    entries are refused with a message naming them, so a hand edit cannot slip through."""
    if not os.path.exists(path):
        return {}, {}
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    lexicon = {w.lower(): p for w, p in data.get("lexicon", {}).items() if not w.startswith("_")}
    for word, phones in lexicon.items():
        if not isinstance(phones, str) or not re.fullmatch(r"[a-z]+[0-2]?( [a-z]+[0-2]?)*", phones):
            raise ValueError(f"{path}: lexicon entry {word!r}: phones must be lowercase CMU phones, got {phones!r}")
    clips = {}
    for name, settings in data.get("clips", {}).items():
        if name.startswith("_"):
            continue
        clean = {}
        for key, value in settings.items():
            if key.startswith("_"):
                continue
            if key not in SETTINGS or not isinstance(value, SETTINGS[key]) or isinstance(value, bool):
                raise ValueError(f"{path}: clip {name!r}: unknown or malformed setting {key}={value!r}")
            clean[key] = value
        if "ending" in clean and clean["ending"] not in ENDINGS:
            raise ValueError(f"{path}: clip {name!r}: ending must be one of {ENDINGS}")
        for key, (low, high) in BOUNDS.items():
            if key in clean and not low <= clean[key] <= high:
                raise ValueError(f"{path}: clip {name!r}: {key} {clean[key]} is outside {low}-{high}")
        if "say" in clean and not re.search(r"[a-z]", clean["say"], re.I):
            raise ValueError(f"{path}: clip {name!r}: say {clean['say']!r} has no words")
        clips[name] = clean
    return lexicon, clips


def kept(path=PATH):
    """The clips a person has fixed ("_keep": true): the rendering search leaves them alone."""
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as f:
        clips = json.load(f).get("clips", {})
    return {name for name, settings in clips.items() if isinstance(settings, dict) and settings.get("_keep") is True}


def save(lexicon, clips, about, path=PATH):
    data = {"_about": about, "lexicon": dict(sorted(lexicon.items())),
            "clips": {k: clips[k] for k in sorted(clips) if clips[k]}}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def with_ending(say, ending):
    return re.sub(r"[.!?]*$", "", say) + ending


def apply(recipe, settings, lexicon):
    """The recipe with a clip's settings folded in (what voices.py renders), and the lexicon
    entries of the words it says, so that a change to one of them makes the clip again."""
    out = dict(recipe)
    if "say" in settings:
        out["say"] = settings["say"]
    if "rate" in settings:
        out["rate"] = settings["rate"]
    if "pitch" in settings:
        out["pitch"] = recipe.get("pitch", 0) + settings["pitch"]
    if "tempo" in settings:
        out["tempo"] = recipe.get("tempo", 1.0) * settings["tempo"]
    if "pause" in settings:
        out["pad"] = [settings["pause"], settings["pause"]]
    if "ending" in settings:
        out["say"] = with_ending(out["say"], settings["ending"])
    used = {w: lexicon[w] for w in re.findall(r"[a-z'\-]+", out["say"].lower()) if w in lexicon}
    if used:
        out["lexicon"] = dict(sorted(used.items()))
    return out
