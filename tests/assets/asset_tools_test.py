"""The asset pipeline's own logic: worker count from the build's -j, the rendering settings a
person can edit, loudness levelling, and the listener's scoring. Run by ctest (python3 -m unittest)."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "assets"))
sys.path.insert(0, os.path.join(ROOT, "tools", "report"))

import listener  # noqa: E402
import loudness  # noqa: E402
import names  # noqa: E402
import renderings  # noqa: E402
import voice_search  # noqa: E402
import voices  # noqa: E402
import workers  # noqa: E402


class Workers(unittest.TestCase):
    def test_the_builds_job_count_is_read_from_each_way_of_giving_it(self):
        for args, expected in ((["-j", "4"], 4), (["-j4"], 4), (["--jobs=3"], 3), (["--jobs", "2"], 2),
                               (["-C", "build", "all"], None), (["-j", "zero"], None), (["-j0"], None)):
            self.assertEqual(workers.jobs_in_args(args), expected, args)
        self.assertEqual(workers.jobs_in_makeflags(" -j4 --jobserver-auth=3,4"), 4)
        self.assertIsNone(workers.jobs_in_makeflags("--jobserver-auth=3,4"))

    def test_the_first_limit_found_wins_and_none_exceeds_the_cpus(self):
        cpus = workers.cpus()
        self.assertEqual(workers.default_jobs({"TUMBLEROOT_ASSET_JOBS": "1", "CMAKE_BUILD_PARALLEL_LEVEL": "2"}), 1)
        self.assertEqual(workers.default_jobs({"CMAKE_BUILD_PARALLEL_LEVEL": "1", "MAKEFLAGS": "-j2"}), 1)
        self.assertEqual(workers.default_jobs({"MAKEFLAGS": "-j1"}), 1)
        self.assertEqual(workers.default_jobs({"CMAKE_BUILD_PARALLEL_LEVEL": str(cpus + 50)}), cpus)

    def test_the_j_of_a_ninja_above_this_process_is_found(self):
        # A stand-in "ninja" (a shell named so) that starts a child, which asks for its build's -j.
        with tempfile.TemporaryDirectory() as tmp:
            ninja = os.path.join(tmp, "ninja")
            os.symlink("/bin/sh", ninja)
            probe = (f"import sys; sys.path.insert(0, {os.path.join(ROOT, 'tools', 'assets')!r}); "
                     "import workers; print(workers.jobs_of_ancestor_build())")
            out = subprocess.run([ninja, "-c", f'"{sys.executable}" -c "{probe}"; true', "-j", "3"],
                                 capture_output=True, text=True, check=True).stdout
            # sh takes "-j 3" as its own positional words: the words are on its command line all the same.
            self.assertEqual(out.strip(), "3")


class Renderings(unittest.TestCase):
    def write(self, data):
        tmp = tempfile.NamedTemporaryFile("w", suffix=".json", delete=False)
        json.dump(data, tmp)
        tmp.close()
        self.addCleanup(os.remove, tmp.name)
        return tmp.name

    def test_a_hand_edit_that_is_wrong_is_refused_with_its_name(self):
        bad = [{"clips": {"a.mp3": {"tempo": 3}}}, {"clips": {"a.mp3": {"pitch": "up"}}},
               {"clips": {"a.mp3": {"ending": "?"}}}, {"clips": {"a.mp3": {"speed": 1}}},
               {"clips": {"a.mp3": {"pause": True}}}, {"lexicon": {"duck": "D AH K"}},
               {"clips": {"a.mp3": {"rate": 2.0}}}, {"clips": {"a.mp3": {"pitch": 1200}}},
               {"clips": {"a.mp3": {"say": " ... "}}}, {"clips": {"a.mp3": {"say": 3}}}]
        for data in bad:
            with self.assertRaises(ValueError, msg=data) as caught:
                renderings.load(self.write(data))
            self.assertTrue("a.mp3" in str(caught.exception) or "duck" in str(caught.exception))

    def test_settings_fold_into_the_recipe_and_notes_are_ignored(self):
        lexicon, clips = renderings.load(self.write({
            "lexicon": {"chameleon": "k ah0 m iy1 l iy0 ah0 n"},
            "clips": {"a.mp3": {"pitch": -100, "tempo": 0.9, "pause": 0.25, "ending": "!", "_why": "a note"},
                      "_note": "ignored"}}))
        self.assertEqual(list(clips), ["a.mp3"])
        recipe = renderings.apply({"say": "Can you find the chameleon?", "pitch": 200, "text": "x"},
                                  clips["a.mp3"], lexicon)
        self.assertEqual(recipe["pitch"], 100)
        self.assertAlmostEqual(recipe["tempo"], 0.9)
        self.assertEqual(recipe["pad"], [0.25, 0.25])
        self.assertEqual(recipe["say"], "Can you find the chameleon!")
        self.assertEqual(recipe["lexicon"], {"chameleon": "k ah0 m iy1 l iy0 ah0 n"})
        plain = renderings.apply({"say": "Duck.", "text": "Duck"}, {}, lexicon)
        self.assertEqual(plain, {"say": "Duck.", "text": "Duck"}, "a clip with no settings is as it was")

    def test_a_spelling_and_a_speed_replace_the_recipes_and_keep_the_ending_chosen(self):
        _, clips = renderings.load(self.write({"clips": {"b.mp3": {"say": "Bee, is for ball.", "rate": 0.92,
                                                                    "ending": "!"}}}))
        recipe = renderings.apply({"say": "bee, is for ball.", "text": "B is for Ball"}, clips["b.mp3"], {})
        self.assertEqual((recipe["say"], recipe["rate"], recipe["text"]), ("Bee, is for ball!", 0.92, "B is for Ball"))

    def test_every_rendering_the_search_tries_is_one_a_person_could_write(self):
        jobs = {j.id: j for j in names.voice_jobs(rendering=({}, {}))}
        letter, item = (voice_search.candidates_for(jobs[n], voice_search.FINE_GRID) for n in ("sndview1_level1_8.mp3", "sndview1_level7_9.mp3"))
        self.assertEqual((letter[0], item[0]), ({}, {}), "the plain rendering is tried first, so it wins a tie")
        self.assertIn("H, is for helicopter.", {c.get("say") for c in letter})
        self.assertFalse(any("say" in c for c in item), "a clip naming no letter keeps its words")
        for found in (letter, item):
            self.assertEqual(len(found), len({json.dumps(c, sort_keys=True) for c in found}))
            _, clips = renderings.load(self.write({"clips": {f"{i}.mp3": c for i, c in enumerate(found)}}))
            self.assertEqual(len(clips), len(found))

    def test_a_missing_file_is_no_settings(self):
        self.assertEqual(renderings.load("/nonexistent/voice_renderings.json"), ({}, {}))


class Loudness(unittest.TestCase):
    def tone(self, tmp, seconds, amplitude, name):
        path = os.path.join(tmp, name)
        subprocess.run(["sox", "-R", "-V1", "-n", "-r", "22050", "-c", "1", "-b", "16", path, "synth", str(seconds),
                        "sine", "440", "vol", str(amplitude)], check=True)
        return path

    def test_each_kind_reaches_its_target_short_clips_too_and_peaks_stay_under_the_ceiling(self):
        with tempfile.TemporaryDirectory() as tmp:
            for seconds, amplitude, kind in ((2.0, 0.05, "voice"), (0.15, 0.9, "effect"), (3.0, 0.5, "music"),
                                             (1.0, 0.02, "voice")):
                src = self.tone(tmp, seconds, amplitude, f"in_{kind}_{seconds}.wav")
                out = os.path.join(tmp, f"out_{kind}_{seconds}.wav")
                loudness.level(src, out, kind)
                self.assertAlmostEqual(loudness.measure(out), loudness.TARGETS[kind], delta=0.6,
                                       msg=f"{kind}, {seconds} s")
                peak = subprocess.run(["sox", out, "-n", "stat"], capture_output=True, text=True).stderr
                amp = float(next(l for l in peak.splitlines() if "Maximum amplitude" in l).split()[-1])
                self.assertLessEqual(amp, 10 ** (loudness.PEAK_CEILING_DB / 20) + 0.002, f"{kind}, {seconds} s")

    def test_the_same_file_levels_to_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = self.tone(tmp, 1.0, 0.3, "in.wav")
            outs = []
            for i in range(2):
                out = os.path.join(tmp, f"out{i}.wav")
                loudness.level(src, out, "voice")
                with open(out, "rb") as f:
                    outs.append(f.read())
            self.assertEqual(outs[0], outs[1])

    def test_silence_stays_silence(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = self.tone(tmp, 1.0, 0.0, "silent.wav")
            self.assertIsNone(loudness.measure(src))
            self.assertEqual(loudness.level(src, os.path.join(tmp, "out.wav"), "effect"), 0.0)


class Speaking(unittest.TestCase):
    def test_a_clip_sounds_the_same_after_a_slowed_one_and_its_rate_slows_it(self):
        with tempfile.TemporaryDirectory() as tmp:
            plain, slow = {"say": "Duck."}, {"say": "Duck.", "rate": 0.8}
            wav = {n: os.path.join(tmp, f"{n}.wav") for n in ("alone", "slow", "after")}
            for name, recipes in (("alone", [plain]), ("slow", [slow, plain])):
                script = os.path.join(tmp, f"{name}.scm")
                with open(script, "w") as f:
                    f.write(f"({voices.FESTIVAL_VOICE})\n")
                    for recipe, out in zip(recipes, [wav[name], wav["after"]] if name == "slow" else [wav[name]]):
                        f.write(voices.utterance_script(recipe, out))
                subprocess.run(["festival", "--batch", script], stdin=subprocess.DEVNULL, check=True,
                               capture_output=True)
            read = {}
            for name, path in wav.items():
                with open(path, "rb") as f:
                    read[name] = f.read()
            self.assertEqual(read["alone"], read["after"])
            self.assertGreater(len(read["slow"]), len(read["alone"]) * 1.1)


class Scoring(unittest.TestCase):
    def test_letters_are_heard_by_name_only_where_a_letter_is_said(self):
        cases = [("sndview1_alpha_1.mp3", "A", "ay", 0), ("sndview1_level1_2.mp3", "B is for Ball", "bee is for ball", 0),
                 ("sndview1_level7_9.mp3", "Duck", "doug", 1), ("sndview1_level7_1.mp3", "Bee", "b", 0),
                 ("sndview1_level8_2.mp3", "Deer", "dear", 0), ("sndview1_level6_2.mp3", "Ball", "", 1),
                 ("sndview1_level6_3.mp3", "Blocks", "the blocks", 1), ("sndall_level1_10.mp3", "J's", "j 's", 0)]
        for name, text, heard, errors in cases:
            self.assertEqual(listener.score(name, text, heard)[0], errors, (name, heard))


if __name__ == "__main__":
    unittest.main()
