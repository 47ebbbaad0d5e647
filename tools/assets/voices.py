"""Voices: festival with the us-slt-hts voice speaks every clip of one build in a single process
(standard input from /dev/null, or festival may hang after it has finished); each clip is then
trimmed of silence, lowered to the narrator's pitch, optionally pitched up or down further (the
sun's praise, the characters' calls), set to the voices' loudness (loudness.py; a clip the game
plays as a sound effect, such as the title's animal call, takes the effects' loudness) and encoded
with lame."""

import hashlib
import os
import subprocess

import loudness

FESTIVAL_VOICE = "voice_cmu_us_slt_arctic_hts"
# The voice's own engine settings; a clip's `rate` (speaking speed, the engine's -r: 0.9 is slower)
# is added to them. Slowing the voice in its engine keeps its sound, where a tempo change after
# synthesis smears it.
FESTIVAL_ENGINE = "cmu_us_slt_arctic_hts::hts_engine_params"

# The narrator speaks two semitones below the voice's own pitch: a little warmer, and far clearer
# to a recogniser trained on everyday adult speech (generic-model word error rate 37 % -> about
# 20 %; see tools/report/README.md). Every clip's own pitch is relative to this one.
NARRATOR_PITCH = -200


def wav_name(job):
    return hashlib.sha1(job.id.encode()).hexdigest()[:16] + ".wav"


def _scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def start_batches(jobs, wav_dir, parts):
    """Starts `parts` festival processes, each on every parts-th job (so each gets a like share of
    short and long clips); returns [(process, its jobs)]. Each utterance is synthesised on its
    own, so a clip's wave is the same whichever process makes it."""
    out = []
    for i in range(max(1, min(parts, len(jobs)))):
        mine = jobs[i::max(1, min(parts, len(jobs)))]
        out.append((start_batch(mine, wav_dir, f"batch{i}"), mine))
    return out


def start_batch(jobs, wav_dir, name="batch"):
    """Starts festival on a script that saves one RIFF wave per job; returns the process."""
    script = os.path.join(wav_dir, f"{name}.scm")
    with open(script, "w", encoding="utf-8") as f:
        f.write(f"({FESTIVAL_VOICE})\n")
        f.write(lexicon_script({w: p for j in jobs for w, p in j.recipe.get("lexicon", {}).items()}))
        for j in jobs:
            f.write(utterance_script(j.recipe, os.path.join(wav_dir, wav_name(j))))
    log = open(os.path.join(wav_dir, f"{name}.log"), "w")
    return subprocess.Popen(["festival", "--batch", script], stdin=subprocess.DEVNULL, stdout=log,
                            stderr=subprocess.STDOUT)


def utterance_script(recipe, wav):
    """Festival lines that speak one recipe into `wav`. The voice's engine settings are set anew
    for every utterance, so a clip's wave does not depend on the clips spoken before it."""
    rate = recipe.get("rate", 1.0)
    engine = f"(cons '(\"-r\" {rate!r}) {FESTIVAL_ENGINE})" if rate != 1.0 else FESTIVAL_ENGINE
    return (f"(set! hts_engine_params {engine})\n"
            f"(utt.save.wave (utt.synth (Utterance Text {_scheme_string(recipe['say'])})) {_scheme_string(wav)} 'riff)\n")


def lexicon_script(entries):
    """Festival lines that add the lexicon's words (CMU phones with stress digits), syllabified
    by festival itself."""
    return "".join(f"(lex.add.entry (list {_scheme_string(w)} 'n (lex.syllabify.phstress '({p}))))\n"
                   for w, p in sorted(entries.items()))


def wait_batch(proc):
    rc = proc.wait()
    return None if rc == 0 else f"festival exited with {rc}"


def clean_wav(src, dst, pitch=0, tempo=1.0, pad=(0.08, 0.08)):
    """Trims leading and trailing silence, pads a little, normalises; 22.05 kHz mono."""
    # A low threshold: a higher one clips the soft first consonant of "find" or "fish".
    fx = ["silence", "1", "0.01", "0.05%", "reverse", "silence", "1", "0.01", "0.05%", "reverse"]
    if pitch:
        fx += ["pitch", str(pitch)]
    if tempo != 1.0:
        fx += ["tempo", "-s", str(tempo)]
    fx += ["pad", str(pad[0]), str(pad[1]), "norm", "-1"]
    subprocess.run(["sox", "-R", "-V1", src, "-r", "22050", "-c", "1", "-b", "16", dst] + fx, check=True,
                   stdin=subprocess.DEVNULL)


def encode_mp3(wav, mp3, quality="4"):
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-V", quality, wav, mp3], check=True,
                   stdin=subprocess.DEVNULL)


def finish(recipe, raw_wav, mp3):
    error = finish_many([(recipe, raw_wav, mp3)])[0]
    if error:
        raise RuntimeError(error)


def finish_many(clips):
    """Finishes [(recipe, festival's wave, mp3)] together: cleans each, measures all their
    loudness in one go, levels and encodes each. Returns one error (or None) per clip, so one bad
    clip fails alone."""
    errors = [None] * len(clips)
    cleaned = []
    for i, (recipe, raw_wav, mp3) in enumerate(clips):
        try:
            if not os.path.exists(raw_wav):
                raise RuntimeError("festival made no wave for this clip")
            clean = mp3 + ".wav"
            clean_wav(raw_wav, clean, pitch=NARRATOR_PITCH + recipe.get("pitch", 0), tempo=recipe.get("tempo", 1.0),
                      pad=tuple(recipe.get("pad", (0.08, 0.08))))
            if "bed" in recipe:
                clean = mix_over_bed(recipe, clean, mp3 + ".mix.wav")
            cleaned.append((i, clean))
        except Exception as e:  # noqa: BLE001 (reported per clip)
            errors[i] = str(e)
    try:
        measured = loudness.measure_many([c for _, c in cleaned])
    except Exception:  # one unreadable clip spoils the shared measure: measure one by one
        measured = [None] * len(cleaned)
    for (i, clean), m in zip(cleaned, measured):
        recipe, _, mp3 = clips[i]
        try:
            levelled = mp3 + ".level.wav"
            loudness.level(clean, levelled, recipe.get("loudness", "voice"), measured=m)
            encode_mp3(levelled, mp3)
            os.remove(levelled)
        except Exception as e:  # noqa: BLE001
            errors[i] = str(e)
        finally:
            if os.path.exists(clean):
                os.remove(clean)
    return errors


def mix_over_bed(recipe, voice_wav, out):
    """Lays the voice over a tune (the title's jingle, the sun's fanfare) and cuts the mix to
    the exact length the game plays it for."""
    import tempfile
    import audio
    with tempfile.TemporaryDirectory() as tmp:
        bed = os.path.join(tmp, "bed.wav")
        audio.render_abc(os.path.join(audio.RESOURCES, recipe["bed"]), bed, passes=1, tmp=tmp)
        bed_mono = os.path.join(tmp, "bed_mono.wav")
        subprocess.run(["sox", "-R", "-V1", bed, "-r", "22050", "-c", "1", bed_mono, "vol", str(recipe.get("bed_volume", 0.5))],
                       check=True, stdin=subprocess.DEVNULL)
        voice = os.path.join(tmp, "voice.wav")
        subprocess.run(["sox", "-R", "-V1", voice_wav, voice, "pad", str(recipe.get("voice_at", 0))], check=True,
                       stdin=subprocess.DEVNULL)
        n = recipe["length"]
        subprocess.run(["sox", "-R", "-V1", "-m", bed_mono, voice, out, "norm", "-1", "pad", "0", str(n), "trim", "0",
                        str(n), "fade", "t", "0.002", str(n), "0.15"], check=True, stdin=subprocess.DEVNULL)
    os.remove(voice_wav)
    return out
