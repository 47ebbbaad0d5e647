#!/usr/bin/python3
"""The rendering search: tries several renderings of every checked voice clip and keeps, for each,
the one the recogniser understands best, in resources/voice_renderings.json (see renderings.py).
It runs by hand, offline, when voices change; the asset step only reads its choices, so the
build stays fast and deterministic.

    voice_search.py --res DIR [--jobs N] [--only PREFIX] [--dry-run]

DIR holds a built set of assets (the tunes the trials are heard over). Two rounds:
1. Lexicon: for each word whose pronunciation in festival's lexicon is none of the recogniser's
   dictionary's (the CMU dictionary), the clips that say it are rendered with the dictionary's
   pronunciation too; the entry is kept where it makes fewer errors alone over those clips (then
   fewer over music).
2. Settings: each clip is rendered in every combination of GRID's settings (speaking speed in the
   synthesiser, pitch, a carrier pause before and after) and, where it names a letter, of the
   letter's other spellings; a clip still misheard alone then in FINE_GRID's (finer steps, and a
   slightly slower tempo after synthesis). Each rendering is heard alone and over music at the
   game's volumes (the same clip always over the same tune and second). The fewest errors alone
   win, then the fewest over music; a tie keeps the plainer rendering (fewer and smaller changes),
   so the plain one wins unless another is better.
Same assets, same choices: nothing here is random. A clip whose entry has "_keep": true is a
person's choice and is left as it is."""

import argparse
import hashlib
import itertools
import json
import os
import re
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "report"))

import listener  # noqa: E402
import names  # noqa: E402
import renderings  # noqa: E402
import voices  # noqa: E402
import workers  # noqa: E402

# The settings each clip is tried with, every value against every other; each list in order of
# how far it strays from the plain rendering (None: as the recipe has it). The bounds keep the
# narrator's voice: speed within 15 % of the synthesiser's own, pitch within two semitones, sox's
# tempo no slower than 0.9, at most 0.6 s of quiet before and after the word. (The voice says a
# sentence alike whatever its final punctuation, so the ending is left to hand edits.) A clip
# still misheard is tried in the finer grid too.
GRID = {"rate": [None, 0.92, 1.08, 0.85, 1.15], "pitch": [None, -100, 100, -200, 200], "pause": [None, 0.25]}
FINE_GRID = {"rate": [None, 0.96, 1.04, 0.92, 1.08, 0.88, 1.12, 0.85, 1.15],
             "pitch": [None, -50, 50, -100, 100, -150, 150, -200, 200], "pause": [None, 0.25, 0.6],
             "tempo": [None, 0.9]}
# Other spellings of a letter's name than its recipe's, tried where a clip names the letter
# (its capital is always tried): "aitch" is heard as "she", "el" as "alice".
LETTER_SPELLINGS = {"B": ["be"], "C": ["sea"], "F": ["ef"], "G": ["gee"], "H": ["eitch"], "L": ["ell"],
                    "M": ["emm"], "N": ["enn"], "P": ["pea"], "R": ["ar"], "S": ["es"], "T": ["tea"],
                    "X": ["eks"]}
MIX_TRIALS = 12       # renderings of a clip heard over music, of those it hears best alone
CLIPS_PER_ROUND = 40   # clips rendered and heard together (bounds the trials' disk space)
UNHEARD = (10 ** 6, 10 ** 6)   # a trial that could not be rendered
CMUDICT = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict"
ABOUT = ("How each voice clip is rendered, chosen by tools/assets/voice_search.py (the rendering "
         "the recogniser understands best) or by hand; tools/assets/renderings.py says what each "
         "setting does. A clip marked \"_keep\": true is left alone by the search.")


def tune_for(name, res):
    """The tune and second a clip is heard over in the trials: fixed by its name."""
    h = zlib.crc32(name.encode())
    return os.path.join(res, f"MUSIC_0{1 + h % 6}.mp3"), (h >> 8) % 80 / 10.0


def dictionary(words):
    prons = {}
    with open(CMUDICT, encoding="utf-8", errors="replace") as f:
        for line in f:
            head, _, phones = line.strip().partition(" ")
            w = head.split("(")[0]
            if w in words:
                prons.setdefault(w, []).append(phones.strip().lower())
    return prons


def stressed(phones, festival_syllables):
    """The dictionary's phones (which carry no stress) with festival's stress put on the vowels,
    vowel by vowel; where the vowel counts differ, the first vowel carries the stress."""
    vowels = [i for i, p in enumerate(phones) if p[0] in "aeiou"]
    marks = [int(s) for s in festival_syllables] if len(festival_syllables) == len(vowels) else \
        [1] + [0] * (len(vowels) - 1)
    out = list(phones)
    for i, m in zip(vowels, marks):
        out[i] += str(m)
    return " ".join(out)


def festival_pronunciations(words, tmp):
    script = os.path.join(tmp, "lookup.scm")
    with open(script, "w") as f:
        f.write(f"({voices.FESTIVAL_VOICE})\n")
        for w in sorted(words):
            f.write(f'(print (lex.lookup "{w}"))\n')
    out = subprocess.run(["festival", "--batch", script], capture_output=True, text=True, stdin=subprocess.DEVNULL).stdout
    found = {}
    for line in out.splitlines():
        m = re.match(r'^\("([^"]+)" \S+ (.*)\)$', line.strip())
        if m:
            syllables = re.findall(r"\(\(([a-z ]+)\) (\d)\)", m.group(2))
            found[m.group(1)] = ([p for ph, _ in syllables for p in ph.split()], [st for _, st in syllables])
    return found


def bare(phones):
    """Phones without stress, schwa written one way, to compare two lexicons' pronunciations."""
    return [{"ax": "ah"}.get(p, p) for p in (re.sub(r"\d", "", q) for q in phones)]


def lexicon_candidates(jobs, tmp):
    said = {w for j in jobs for w in re.findall(r"[a-z']+", j.recipe["say"].lower())}
    fest = festival_pronunciations(said, tmp)
    cmu = dictionary(said)
    out = {}
    for w in sorted(said):
        if w in fest and w in cmu and all(bare(p.split()) != bare(fest[w][0]) for p in cmu[w]):
            out[w] = stressed(cmu[w][0].split(), fest[w][1])
    return out


def synthesise(batches, tmp, jobs):
    """batches: {tag: (lexicon, [(key, recipe)])} -> {key: raw wave}; festival processes in parallel.
    Trials that differ only after synthesis (pitch, pause) share one wave."""
    procs, waves = [], {}
    for tag, (lexicon, items) in batches.items():
        spoken = {}
        for key, recipe in items:
            said = (recipe["say"], recipe.get("rate", 1.0))
            if said not in spoken:
                spoken[said] = (os.path.join(tmp, f"raw_{key}.wav"), recipe)
            waves[key] = spoken[said][0]
        unique = list(spoken.values())
        for part in range(jobs):
            chunk = unique[part::jobs]
            if not chunk:
                continue
            script = os.path.join(tmp, f"{tag}{part}.scm")
            with open(script, "w", encoding="utf-8") as f:
                f.write(f"({voices.FESTIVAL_VOICE})\n" + voices.lexicon_script(lexicon))
                for wav, recipe in chunk:
                    f.write(voices.utterance_script(recipe, wav))
            procs.append(subprocess.Popen(["festival", "--batch", script], stdin=subprocess.DEVNULL,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    for p in procs:
        p.wait()
    return waves


def _finish(args):
    recipe, raw, mp3 = args
    try:
        voices.finish(recipe, raw, mp3)
        return None
    except Exception as e:  # a trial that fails is scored as unheard
        return str(e)


def render_and_hear(trials, res, tmp, jobs, mix_for_all=True):
    """trials: [(key, clip name, recipe, lexicon)] -> {key: (errors alone, errors over music)}.
    With mix_for_all false, only the MIX_TRIALS plainest renderings with a clip's fewest errors
    alone are heard over music (the others cannot win); the rest count as unheard there. A trial
    that would sound the same as an earlier one of its clip is not heard: it cannot win either."""
    every = [key for key, *_ in trials]
    batches = {}
    for key, _, recipe, lexicon in trials:
        tag = "lex" if lexicon else "plain"
        batches.setdefault(tag, (lexicon, []))[1].append((key, recipe))
    waves = synthesise(batches, tmp, jobs)
    trials = distinct(trials, waves)
    mp3s = {key: os.path.join(tmp, f"{key}.mp3") for key, *_ in trials}
    with ProcessPoolExecutor(jobs) as pool:
        list(pool.map(_finish, [(recipe, waves[key], mp3s[key]) for key, _, recipe, _ in trials], chunksize=8))
    ready = [t for t in trials if os.path.exists(mp3s[t[0]])]
    alone = {t[0]: listener.score(t[1], t[2]["text"], heard)[0]
             for t, heard in zip(ready, listener.hear([mp3s[k] for k, *_ in ready], jobs=jobs))}
    fewest, over, taken = {}, [], {}
    for key, name, *_ in ready:
        fewest[name] = min(fewest.get(name, alone[key]), alone[key])
    for t in ready:   # trials come in each clip's order, the plainest first
        if mix_for_all or alone[t[0]] == fewest[t[1]] and taken.get(t[1], 0) < MIX_TRIALS:
            over.append(t)
            taken[t[1]] = taken.get(t[1], 0) + 1
    mixed = listener.hear([mp3s[k] for k, *_ in over], under=[tune_for(n, res) for _, n, _, _ in over], jobs=jobs)
    errors = {key: UNHEARD for key in every}
    errors.update({key: (alone[key], UNHEARD[1]) for key in alone})
    for (key, name, recipe, _), heard in zip(over, mixed):
        errors[key] = (alone[key], listener.score(name, recipe["text"], heard)[0])
    for path in list(waves.values()) + list(mp3s.values()):
        if os.path.exists(path):
            os.remove(path)
    return errors


def distinct(trials, waves):
    """The trials, less each one that would make the same clip as an earlier trial of its clip (the
    synthesiser says many spellings and punctuations alike)."""
    seen, out = set(), []
    for key, name, recipe, lexicon in trials:
        if not os.path.exists(waves[key]):
            continue
        with open(waves[key], "rb") as f:
            spoken = hashlib.sha1(f.read()).hexdigest()
        after = json.dumps({k: v for k, v in recipe.items() if k not in ("say", "rate", "lexicon")}, sort_keys=True)
        if (name, spoken, after) not in seen:
            seen.add((name, spoken, after))
            out.append((key, name, recipe, lexicon))
    return out


def safe_name(name):
    return re.sub(r"[^A-Za-z0-9_]", "_", name)


def candidates_for(job, grid):
    """Every rendering a clip is tried in, the plainest first: the grid of `grid`'s settings (and of
    the letter's other spellings where the clip names a letter), ordered by how far each is from
    the plain rendering, so that a tie keeps the plainer one."""
    spellings = [None] + [say for say in letter_spellings(job.id, job.recipe["say"])]
    axes = [("say", spellings)] + list(grid.items())
    out = []
    for ranks in itertools.product(*(range(len(values)) for _, values in axes)):
        settings = {key: values[r] for (key, values), r in zip(axes, ranks) if values[r] is not None}
        out.append((sum(ranks), len(out), settings))
    return [settings for _, _, settings in sorted(out, key=lambda g: g[:2])]


def letter_spellings(clip, say):
    """The clip's words with its letter's name spelt each other way the synthesiser may say
    better ("B" or "be" for "bee"); none for a clip that names no letter on its own."""
    if not clip.startswith(listener.LETTER_CLIPS):
        return []
    name = names.LETTER_SAY[int(re.search(r"_(\d+)\.mp3$", clip).group(1)) - 1]
    letter = chr(ord("A") + names.LETTER_SAY.index(name))
    pattern = re.compile(rf"\b{re.escape(name)}\b", re.I)
    if not pattern.search(say):
        return []
    return [pattern.sub(other, say, count=1) for other in [letter] + LETTER_SPELLINGS.get(letter, [])]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--res", required=True, help="built assets (the tunes)")
    ap.add_argument("--jobs", type=int, default=None)
    ap.add_argument("--only", default="", help="search only clips whose name starts so")
    ap.add_argument("--dry-run", action="store_true", help="print the choices, write nothing")
    args = ap.parse_args()
    jobs = args.jobs or workers.default_jobs()
    lexicon, chosen = renderings.load()
    kept = {n: dict(chosen.get(n, {}), _keep=True) for n in renderings.kept()}
    base = [j for j in names.voice_jobs(rendering=({}, {})) if j.recipe.get("check", True)
            and j.id.startswith(args.only) and j.id not in kept]
    with tempfile.TemporaryDirectory() as tmp:
        # Round 1: lexicon entries, word by word.
        candidates = lexicon_candidates(base, tmp)
        adopted = {w: p for w, p in lexicon.items() if w not in candidates}
        trials = []
        for j in base:
            said = set(re.findall(r"[a-z']+", j.recipe["say"].lower()))
            mine = {w: candidates[w] for w in said if w in candidates}
            if mine:
                trials.append((f"{j.id}|plain", j.id, j.recipe, {}))
                trials.append((f"{j.id}|lex", j.id, renderings.apply(j.recipe, {}, mine), mine))
        safe = {t[0]: safe_name(t[0]) for t in trials}
        errors = render_and_hear([(safe[k], n, r, lx) for k, n, r, lx in trials], args.res, tmp, jobs)
        for w, phones in candidates.items():
            with_entry, without = [0, 0], [0, 0]
            for key, name, recipe, lx in trials:
                if w in lx:
                    for total, errs in ((with_entry, errors[safe[key]]), (without, errors[safe[key.replace("|lex", "|plain")]])):
                        total[0] += errs[0]
                        total[1] += errs[1]
            if with_entry < without:
                adopted[w] = phones
            heard = "sounds the same" if with_entry[0] >= UNHEARD[0] else f"{without} -> {with_entry} errors"
            print(f"lexicon {w}: {phones}: {heard} (alone, over music), {'kept' if w in adopted else 'not kept'}")
        # Round 2: every clip through the grid of renderings; round 3: the clips still misheard
        # through the finer grid.
        tried = {j.id: [] for j in base}
        for grid, clips in ((GRID, base), (FINE_GRID, None)):
            if clips is None:
                clips = [j for j in base if min(e for _, e in tried[j.id])[0] > 0]
            for part in range(0, len(clips), CLIPS_PER_ROUND):
                share = clips[part:part + CLIPS_PER_ROUND]
                trials, new = [], {}
                for j in share:
                    known = {json.dumps(t, sort_keys=True) for t, _ in tried[j.id]}
                    new[j.id] = [c for c in candidates_for(j, grid) if json.dumps(c, sort_keys=True) not in known]
                    for i, settings in enumerate(new[j.id]):
                        trials.append((f"t{len(tried[j.id]) + i}_" + safe_name(j.id), j.id,
                                       renderings.apply(j.recipe, settings, adopted), adopted))
                errors = render_and_hear(trials, args.res, tmp, jobs, mix_for_all=False)
                for j in share:
                    first = len(tried[j.id])
                    tried[j.id] += [(t, errors[f"t{first + i}_" + safe_name(j.id)]) for i, t in enumerate(new[j.id])]
                print(f"searched {min(len(clips), part + CLIPS_PER_ROUND)} of {len(clips)} clips", flush=True)
    picks = dict(kept)
    before, after = [0, 0], [0, 0]
    for j in base:
        scores = tried[j.id]
        best = min(range(len(scores)), key=lambda i: (scores[i][1], i))
        for total, errs in ((before, scores[0][1]), (after, scores[best][1])):
            total[0] += errs[0]
            total[1] += errs[1]
        if scores[best][0]:
            picks[j.id] = scores[best][0]
            print(f"{j.id}: {scores[0][1]} -> {scores[best][1]} errors (alone, over music) with {scores[best][0]}")
    for name, settings in chosen.items():   # clips outside this search keep what they had
        if not name.startswith(args.only):
            picks.setdefault(name, settings)
    print(f"errors alone, {len(base)} clips: {before[0]} as rendered plainly; as chosen {after[0]} alone, "
          f"{after[1]} over music")
    if args.dry_run:
        print(json.dumps({"lexicon": adopted, "clips": picks}, indent=1))
        return 0
    renderings.save(adopted, picks, ABOUT)
    print(f"wrote {renderings.PATH}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
