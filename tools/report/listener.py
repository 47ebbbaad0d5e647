"""The recogniser as a listener: pocketsphinx (Debian's pocketsphinx_batch, the generic US English
acoustic and language models, no grammar) hears many clips with one load of its models, and its
transcripts are scored against the words each clip means.

    heard = hear(["a.mp3", "b.mp3"], jobs=4)             # transcripts, in order
    heard = hear(["a.mp3"], under=("MUSIC_01.mp3", 2.0))  # each over that music, as the game mixes it
    errors, ref_words, got = score(name, text, transcript)

A clip over music is laid out as the game's mixer plays it: the voice at volume 1 on both
speakers, the music at the game's music volume (0.5) from the given second of the tune, summed,
then heard as one channel. Letters are compared by name: "ay", "a" and "eh" all count as the
letter A where the clip says a letter, as a listener would hear them."""

import os
import re
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

MUSIC_VOLUME = 0.5     # the music volume of every screen
LEAD = 0.1             # silence (or music alone) before and after a clip, seconds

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
HOMOPHONES = {"two": "to", "too": "to", "four": "for", "you": "u", "eye": "i", "are": "r", "see": "c",
              "sea": "c", "bee": "b", "be": "b", "why": "y", "oh": "o", "tea": "t", "pea": "p",
              "cue": "q", "queue": "q", "jay": "j", "kay": "k", "ate": "eight", "dear": "deer"}
LETTER_CLIPS = ("sndview1_level1_", "sndview1_alpha_", "sndview2_level1_", "sndall_level1_")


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


def score(name, text, transcript):
    """(errors, words meant, words heard as compared) of one clip's transcript."""
    ref = words(text)
    got = words(transcript)
    if os.path.basename(name).startswith(LETTER_CLIPS):
        got = hear_letters(got, ref)
    ref, got = same_sound(ref), same_sound(got)
    return edit_distance(ref, got), len(ref), got


def _prepare(clip, wav, under, pad):
    """The 16 kHz mono wave the recogniser hears for one clip, alone or over music."""
    if under is None:
        subprocess.run(["sox", "-R", "-V1", clip, "-r", "16000", "-c", "1", "-b", "16", wav, "pad", str(pad), str(pad)],
                       check=True, stdin=subprocess.DEVNULL)
        return
    music, start = under
    voice = wav + ".voice.wav"
    subprocess.run(["sox", "-R", "-V1", clip, "-r", "44100", "-c", "2", "-b", "16", voice, "pad", str(pad), str(pad)],
                   check=True, stdin=subprocess.DEVNULL)
    length = subprocess.run(["sox", "--i", "-D", voice], capture_output=True, text=True, check=True).stdout.strip()
    bed = wav + ".music.wav"
    subprocess.run(["sox", "-R", "-V1", music, "-r", "44100", "-c", "2", "-b", "16", bed, "trim", f"{start:.3f}", length,
                    "vol", str(MUSIC_VOLUME)], check=True, stdin=subprocess.DEVNULL)
    # -m sums the inputs at the volumes given, as the mixer does (sox would otherwise scale each by 1/n).
    subprocess.run(["sox", "-R", "-V1", "-m", "-v", "1", voice, "-v", "1", bed, "-r", "16000", "-c", "1", "-b", "16", wav],
                   check=True, stdin=subprocess.DEVNULL)
    os.remove(voice)
    os.remove(bed)


def _decode(wavs, tmp, tag):
    ctl = os.path.join(tmp, f"{tag}.ctl")
    hyp = os.path.join(tmp, f"{tag}.hyp")
    with open(ctl, "w") as f:
        for w in wavs:
            f.write(os.path.splitext(os.path.relpath(w, tmp))[0] + "\n")
    subprocess.run(["pocketsphinx_batch", "-adcin", "yes", "-adchdr", "44", "-cepdir", tmp, "-cepext", ".wav",
                    "-ctl", ctl, "-hyp", hyp, "-logfn", "/dev/null", "-cmn", "batch", "-remove_noise", "no", "-remove_silence", "no"], check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    out = {}
    with open(hyp, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r"^(.*) \((\S+) -?\d+\)\s*$", line.rstrip("\n"))
            if m:
                out[m.group(2)] = m.group(1).strip()
    return [out.get(os.path.splitext(os.path.basename(w))[0], "") for w in wavs]


def hear(clips, under=None, jobs=4, chunk=40, pad=LEAD):
    """Transcripts of `clips` (paths), in order. `under`: None (each alone), one (music, second)
    for all, or a list with one (music, second) or None per clip. `pad`: seconds of silence (or
    of the music) around each clip; 0 for a piece cut from a recording with its own context."""
    unders = under if isinstance(under, list) else [under] * len(clips)
    with tempfile.TemporaryDirectory() as tmp:
        wavs = [os.path.join(tmp, f"c{i:05d}.wav") for i in range(len(clips))]
        with ThreadPoolExecutor(max(1, jobs)) as pool:
            list(pool.map(lambda a: _prepare(a[0], a[1], a[2], pad), zip(clips, wavs, unders)))
            pieces = [wavs[i:i + chunk] for i in range(0, len(wavs), chunk)]
            heard = list(pool.map(lambda p: _decode(p[1], tmp, f"part{p[0]}"), enumerate(pieces)))
    return [t for part in heard for t in part]
