#!/usr/bin/python3
"""Word error rate of the generated voice clips: pocketsphinx (the Debian command
pocketsphinx_continuous, US English model) listens to every voice clip and its transcript is
compared with the words the clip is meant to say. Two listeners: the generic US English language
model (a stranger) and a model of the game's own sentences (a child who knows the game).

    wer.py --res DIR [--jobs N] [--show-errors] [--only PREFIX] [--model generic|domain|both]

Letters are compared by name: "ay", "a" and "eh" all count as the letter A, as a listener would
hear them. Prints one line per clip with errors (with --show-errors) and one figure per model."""

import argparse
import math
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))

import names  # noqa: E402

# How the recogniser writes each letter's name; all map to the letter itself.
LETTER_ALIASES = {
    "a": ["a", "ay", "eh", "hey", "ey"], "b": ["b", "bee", "be"], "c": ["c", "see", "sea", "si"],
    "d": ["d", "dee"], "e": ["e", "ee", "he", "eee"], "f": ["f", "eff", "if", "ef"],
    "g": ["g", "jee", "gee", "ji"], "h": ["h", "aitch", "age", "each"], "i": ["i", "eye", "aye"],
    "j": ["j", "jay"], "k": ["k", "kay", "okay"], "l": ["l", "el", "elle", "al"], "m": ["m", "em", "um"],
    "n": ["n", "en", "in", "and"], "o": ["o", "oh", "owe"], "p": ["p", "pee", "pea"],
    "q": ["q", "cue", "queue", "kew"], "r": ["r", "are", "our", "ar"], "s": ["s", "ess", "yes", "as"],
    "t": ["t", "tee", "tea"], "u": ["u", "you", "yew"], "v": ["v", "vee", "we"],
    "w": ["w", "double-u"], "x": ["x", "ex", "ax"], "y": ["y", "why", "wye"], "z": ["z", "zee", "ze"],
}
ALIAS = {alias: letter for letter, aliases in LETTER_ALIASES.items() for alias in aliases}
PLURAL_ALIAS = {letter + "s": letter + "'s" for letter in LETTER_ALIASES}
PLURAL_ALIAS.update({"ace": "a's", "bees": "b's", "seas": "c's", "sees": "c's", "ease": "e's",
                     "eyes": "i's", "ayes": "i's", "owes": "o's", "peas": "p's", "queues": "q's",
                     "cues": "q's", "ours": "r's", "teas": "t's", "ewes": "u's", "use": "u's",
                     "whys": "y's", "wise": "y's"})


def words(text):
    text = text.lower().replace("double you", "double-u").replace("double u", "double-u")
    # The recogniser writes a possessive as its own word ("j 's"): it belongs to the word before.
    text = re.sub(r"(\w) '(s\b)", r"\1'\2", text)
    return re.findall(r"[a-z0-9'\-]+", text)


def hear_letters(heard, ref):
    """Reads a heard word as a letter's name where the clip says a letter (so "ay" is the letter
    A), and nowhere else (so "the" stays "the")."""
    letters = {t for t in ref if t in LETTER_ALIASES or t.endswith("'s") and t[:-2] in LETTER_ALIASES}
    out = []
    for t in heard:
        mapped = PLURAL_ALIAS.get(t, ALIAS.get(t, t))
        out.append(mapped if mapped in letters else t)
    return out


DICT = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict"


def domain_language_model(texts, path, discount=0.5):
    """A bigram language model (ARPA text) of the clips' own sentences, over the words the
    recogniser's dictionary knows: the listener knows what the game says, as a child who has
    played a while does. Absolute discounting with back-off to add-one unigrams."""
    from collections import Counter
    known = set()
    with open(DICT, encoding="utf-8", errors="replace") as f:
        for line in f:
            known.add(line.split(" ", 1)[0].split("(")[0])
    sents = [["<s>"] + [w for w in words(t) if w in known] + ["</s>"] for t in texts]
    uni = Counter(w for s_ in sents for w in s_)
    bi = Counter((a, b) for s_ in sents for a, b in zip(s_, s_[1:]))
    vocab = sorted(uni)
    total = sum(uni.values()) + len(vocab)
    p1 = {w: (uni[w] + 1) / total for w in vocab}
    followers = Counter(a for a, _ in bi)
    starts = Counter(a for a, _ in bi for _ in [0])
    lines = ["\\data\\", f"ngram 1={len(vocab)}", f"ngram 2={len(bi)}", "", "\\1-grams:"]
    for w in vocab:
        seen = [b for (a, b) in bi if a == w]
        if seen:
            left = discount * followers[w] / starts[w]
            rest = 1 - sum(p1[b] for b in seen)
            bow = math.log10(left / rest) if rest > 0 else -99
        else:
            bow = 0.0
        lp = -99 if w == "<s>" else math.log10(p1[w])
        lines.append(f"{lp:.4f} {w} {bow:.4f}")
    lines += ["", "\\2-grams:"]
    for (a, b), n in sorted(bi.items()):
        lines.append(f"{math.log10((n - discount) / starts[a]):.4f} {a} {b}")
    lines += ["", "\\end\\", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


HOMOPHONES = {"two": "to", "too": "to", "four": "for", "you": "u", "eye": "i", "are": "r", "see": "c",
              "sea": "c", "bee": "b", "be": "b", "why": "y", "oh": "o", "tea": "t", "pea": "p",
              "cue": "q", "queue": "q", "jay": "j", "kay": "k", "ate": "eight"}


def edit_distance(a, b):
    prev = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        cur = [i]
        for j, y in enumerate(b, 1):
            cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (x != y)))
        prev = cur
    return prev[-1]


def same_sound(toks):
    return [HOMOPHONES.get(t, t) for t in toks]


def recognise(mp3, grammar=None):
    with tempfile.NamedTemporaryFile(suffix=".wav") as wav:
        subprocess.run(["sox", "-V1", mp3, "-r", "16000", "-c", "1", "-b", "16", wav.name, "pad", "0.3", "0.3"], check=True,
                       stdin=subprocess.DEVNULL)
        cmd = ["pocketsphinx_continuous", "-infile", wav.name, "-logfn", "/dev/null"]
        if grammar:
            cmd += ["-lm", grammar]
        res = subprocess.run(cmd,
                             capture_output=True, text=True, stdin=subprocess.DEVNULL)
        return " ".join(line.strip() for line in res.stdout.splitlines() if line.strip())


def is_letter_clip(name):
    return name.startswith(("sndview1_level1_", "sndview1_alpha_", "sndview2_level1_", "sndall_level1_"))


def score(clips, heard, show_errors, label):
    errors = ref_words = bad_clips = 0
    for (name, text), hyp in zip(clips, heard):
        ref = words(text)
        got = hear_letters(words(hyp), ref) if is_letter_clip(name) else words(hyp)
        ref, got = same_sound(ref), same_sound(got)
        e = edit_distance(ref, got)
        errors += e
        ref_words += len(ref)
        if e:
            bad_clips += 1
            if show_errors:
                print(f"{label}\t{e}\t{name}\twant: {' '.join(ref)}\theard: {' '.join(got)}")
    wer = 100.0 * errors / max(1, ref_words)
    return (f"WER {wer:.1f} % ({label} model; {errors} errors in {ref_words} words; "
            f"{bad_clips} of {len(clips)} clips with errors)")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--res", required=True)
    ap.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    ap.add_argument("--show-errors", action="store_true")
    ap.add_argument("--only", default="")
    ap.add_argument("--model", choices=["domain", "generic", "both"], default="both",
                    help="domain: a language model of the game's own sentences; generic: the full "
                         "US English language model; both (default): one figure for each")
    args = ap.parse_args()
    all_clips = [(j.id, j.recipe["text"]) for j in names.voice_jobs() if j.recipe.get("check", True)]
    clips = [c for c in all_clips if c[0].startswith(args.only)]
    missing = [name for name, _ in clips if not os.path.exists(os.path.join(args.res, name))]
    for name in missing:
        print(f"missing clip, not scored: {name}", file=sys.stderr)
    clips = [c for c in clips if c[0] not in missing]
    with tempfile.TemporaryDirectory() as tmp:
        grammar = os.path.join(tmp, "clips.lm")
        domain_language_model([t for _, t in all_clips], grammar)
        models = {"generic": None, "domain": grammar}
        wanted = ["generic", "domain"] if args.model == "both" else [args.model]
        lines = []
        with ThreadPoolExecutor(args.jobs) as pool:
            for label in wanted:
                heard = list(pool.map(lambda c: recognise(os.path.join(args.res, c[0]), models[label]), clips))
                lines.append(score(clips, heard, args.show_errors, label))
    for line in lines:
        print(line)


if __name__ == "__main__":
    main()
