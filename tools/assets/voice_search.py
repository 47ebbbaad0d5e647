#!/usr/bin/python3
"""The rendering search: tries several renderings of every checked voice clip and keeps, for each,
the one the recogniser understands best, in resources/voice_renderings.json (see renderings.py).
It runs by hand, offline, when voices change; the asset step only reads its choices, so the
build stays fast and deterministic.

    voice_search.py --res DIR [--jobs N] [--only PREFIX] [--dry-run]

DIR holds a built set of assets (the tunes the trials are heard over). Two rounds:
1. Lexicon: for each word whose pronunciation in festival's lexicon is none of the recogniser's
   dictionary's (the CMU dictionary), the clips that say it are rendered with the dictionary's
   pronunciation too; the entry is kept where it makes fewer errors over those clips.
2. Settings: each clip is rendered as it is and with one setting changed at a time (pitch one or
   two semitones down or up, tempo 0.9, 0.8, 0.7 or 1.1, a carrier pause of 0.25 or 0.4 s before
   and after, "!" for its ending), then with the two best single changes of different settings
   together; each rendering is heard alone and over music at the game's volumes (the same clip
   always over the same tune and second). The fewest errors over both wins; a tie keeps the
   earlier rendering in that order, so the plain one wins unless another is better.
Same assets, same choices: nothing here is random. A clip whose entry has "_keep": true is a
person's choice and is left as it is."""

import argparse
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

TRIALS = [{}, {"pitch": -100}, {"pitch": 100}, {"pitch": -200}, {"pitch": 200}, {"tempo": 0.9},
          {"tempo": 0.8}, {"tempo": 0.7}, {"tempo": 1.1}, {"pause": 0.25}, {"pause": 0.4}, {"ending": "!"}]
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
    """batches: {tag: (lexicon, [(key, say)])} -> {key: raw wave}; festival processes in parallel."""
    procs, waves = [], {}
    for tag, (lexicon, items) in batches.items():
        for part in range(jobs):
            chunk = items[part::jobs]
            if not chunk:
                continue
            script = os.path.join(tmp, f"{tag}{part}.scm")
            with open(script, "w", encoding="utf-8") as f:
                f.write(f"({voices.FESTIVAL_VOICE})\n" + voices.lexicon_script(lexicon))
                for key, say in chunk:
                    wav = os.path.join(tmp, f"raw_{key}.wav")
                    waves[key] = wav
                    f.write(f"(utt.save.wave (utt.synth (Utterance Text {voices._scheme_string(say)})) "
                            f"{voices._scheme_string(wav)} 'riff)\n")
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


def render_and_hear(trials, res, tmp, jobs):
    """trials: [(key, clip name, recipe, lexicon)] -> {key: errors alone + errors over music}."""
    batches = {}
    for key, _, recipe, lexicon in trials:
        tag = "lex" if lexicon else "plain"
        batches.setdefault(tag, (lexicon, []))[1].append((key, recipe["say"]))
    waves = synthesise(batches, tmp, jobs)
    mp3s = {key: os.path.join(tmp, f"{key}.mp3") for key, *_ in trials}
    with ProcessPoolExecutor(jobs) as pool:
        list(pool.map(_finish, [(recipe, waves[key], mp3s[key]) for key, _, recipe, _ in trials], chunksize=8))
    ready = [t for t in trials if os.path.exists(mp3s[t[0]])]
    alone = listener.hear([mp3s[k] for k, *_ in ready], jobs=jobs)
    mixed = listener.hear([mp3s[k] for k, *_ in ready], under=[tune_for(n, res) for _, n, _, _ in ready], jobs=jobs)
    errors = {key: 10 ** 6 for key, *_ in trials}
    for (key, name, recipe, _), a, m in zip(ready, alone, mixed):
        errors[key] = listener.score(name, recipe["text"], a)[0] + listener.score(name, recipe["text"], m)[0]
    for wav in waves.values():
        if os.path.exists(wav):
            os.remove(wav)
    return errors


def safe_name(name):
    return re.sub(r"[^A-Za-z0-9_]", "_", name)


def combined(scored):
    """The best two single changes of different settings that each beat the plain rendering,
    together; None when fewer than two do."""
    plain = scored[0][1]
    better = sorted((e, i) for i, (t, e) in enumerate(scored) if t and e < plain)
    first = None
    for e, i in better:
        setting = scored[i][0]
        if first is None:
            first = setting
        elif set(setting) != set(first):
            return dict(first, **setting)
    return None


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
            with_entry = without = 0
            for key, name, recipe, lx in trials:
                if w in lx:
                    with_entry += errors[safe[key]]
                    without += errors[safe[key.replace("|lex", "|plain")]]
            if with_entry < without:
                adopted[w] = phones
            print(f"lexicon {w}: {phones}: {without} -> {with_entry} errors, "
                  f"{'kept' if w in adopted else 'not kept'}")
        # Round 2: one setting at a time, each clip.
        trials = []
        for j in base:
            for i, settings in enumerate(TRIALS):
                key = f"t{i}_" + safe_name(j.id)
                trials.append((key, j.id, renderings.apply(j.recipe, settings, adopted), adopted))
        errors = render_and_hear(trials, args.res, tmp, jobs)
        # The two best single changes of different settings, together.
        tried = {j.id: [(dict(t), errors[f"t{i}_" + safe_name(j.id)]) for i, t in enumerate(TRIALS)] for j in base}
        trials = []
        for j in base:
            pair = combined(tried[j.id])
            if pair:
                trials.append(("c_" + safe_name(j.id), j.id, renderings.apply(j.recipe, pair, adopted), adopted))
        errors = render_and_hear(trials, args.res, tmp, jobs) if trials else {}
        for j in base:
            pair = combined(tried[j.id])
            if pair:
                tried[j.id].append((pair, errors["c_" + safe_name(j.id)]))
    picks = dict(kept)
    before = after = 0
    for j in base:
        scores = tried[j.id]
        best = min(range(len(scores)), key=lambda i: (scores[i][1], i))
        before += scores[0][1]
        after += scores[best][1]
        if scores[best][0]:
            picks[j.id] = scores[best][0]
    for name, settings in chosen.items():   # clips outside this search keep what they had
        if not name.startswith(args.only):
            picks.setdefault(name, settings)
    print(f"errors alone + over music, {len(base)} clips: {before} as rendered plainly, {after} as chosen")
    if args.dry_run:
        print(json.dumps({"lexicon": adopted, "clips": picks}, indent=1))
        return 0
    renderings.save(adopted, picks, ABOUT)
    print(f"wrote {renderings.PATH}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
