#!/usr/bin/python3
"""Makes every asset of the game from the recipes in the repository.

    build.py --out DIR [--jobs N] [--force] [--only KIND]

Incremental: DIR/.assets-manifest.json records each job's recipe hash (the recipe, the files it
reads and the code that makes it) and the hashes of the files it made; only jobs whose recipe
changed or whose files are missing or altered are made again. Deterministic: fixed seeds, no
timestamps in PNG or MP3 files. Parallel: a process pool as large as the build's own -j allows
(workers.py), else one worker per CPU this process may use; the voices come from a few
festival processes, which run while the pool makes the pictures. A lock file lets two builds
share one folder safely.
Prints one summary line; details of failures go to standard error."""

import argparse
import fcntl
import hashlib
import json
import os
import shutil
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import names  # noqa: E402
import workers  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MANIFEST = ".assets-manifest.json"
FESTIVAL_PROCESSES = 4   # at most; one per three workers
VOICE_SHARE = 24         # voices finished together by one worker

# The code each kind of job depends on: a change to any of these files remakes its jobs.
CODE = {
    "picture": ["pic_lib.py", "pictures.py", "landscapes.py"],
    "voice": ["voices.py", "loudness.py"],
    "tune": ["audio.py", "loudness.py"],
    "effect": ["audio.py", "voices.py", "loudness.py"],
    "particle": ["particles.py"],
    "particle_texture": ["particles.py", "pic_lib.py"],
    "skeleton": ["skeletons.py", "skeleton_parts.py", "pic_lib.py", "pictures.py"],
}


def file_hash(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        h.update(f.read())
    return h.hexdigest()


def job_hash(job, code_hashes):
    h = hashlib.sha256()
    h.update(job.kind.encode())
    h.update(json.dumps(job.recipe, sort_keys=True, ensure_ascii=False).encode())
    for name in CODE.get(job.kind, []):
        h.update(code_hashes[name].encode())
    for rel in job.recipe.get("reads", []) + ([job.recipe["abc"]] if "abc" in job.recipe else []):
        h.update(file_hash(os.path.join(names.RESOURCES, rel)).encode())
    return h.hexdigest()[:20]


def run_job(kind, outputs, recipe, out_dir):
    """Runs in a worker process. Writes into a scratch folder, then moves the files in place, so
    an interrupted build never leaves a half-written asset under its real name."""
    scratch = tempfile.mkdtemp(prefix=".job-", dir=out_dir)
    try:
        paths = [os.path.join(scratch, o) for o in outputs]
        if kind == "picture":
            import pictures
            import landscapes  # noqa: F401  (registers its drawers)
            import pic_lib
            im = pictures.render({k: v for k, v in recipe.items() if k != "opaque"})
            pic_lib.save(im, paths[0], opaque=recipe.get("opaque", False))
        elif kind in ("tune", "effect"):
            import audio
            (audio.make_tune if kind == "tune" else audio.make_effect)(recipe, paths[0], out_dir)
        elif kind in ("particle", "particle_texture"):
            import particles
            particles.make(kind, recipe, paths[0])
        elif kind == "skeleton":
            import skeletons
            skeletons.make(recipe["name"], paths)
        elif kind == "font":
            sources = [os.path.join(names.RESOURCES, recipe["reads"][0])]
            sources += [os.path.join(recipe["from"], name) for name in recipe["files"]]
            for source, path in zip(sources, paths):
                os.makedirs(os.path.dirname(path), exist_ok=True)
                shutil.copyfile(source, path)
        else:
            raise ValueError(f"unknown kind {kind}")
        for o, p in zip(outputs, paths):
            os.makedirs(os.path.dirname(os.path.join(out_dir, o)), exist_ok=True)
            os.replace(p, os.path.join(out_dir, o))
        return None
    except Exception as e:  # reported by the parent, which fails the build
        import traceback
        return f"{outputs[0]}: {e}\n{traceback.format_exc()}"
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def run_voices(batch, out_dir):
    """Runs in a worker process: finishes a share of the voices at once (their loudness is
    measured in one ffmpeg run); returns one error or None per (outputs, recipe), files moved in
    place as run_job does."""
    import voices
    scratch = tempfile.mkdtemp(prefix=".job-", dir=out_dir)
    try:
        paths = [os.path.join(scratch, outputs[0]) for outputs, _ in batch]
        errors = voices.finish_many([(recipe, recipe["_wav"], p) for (_, recipe), p in zip(batch, paths)])
        for (outputs, _), p, err in zip(batch, paths, errors):
            if err is None:
                os.replace(p, os.path.join(out_dir, outputs[0]))
        return [None if err is None else f"{outputs[0]}: {err}" for (outputs, _), err in zip(batch, errors)]
    except Exception as e:  # reported by the parent for every clip of the share
        import traceback
        return [f"{outputs[0]}: {e}\n{traceback.format_exc()}" for outputs, _ in batch]
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--jobs", type=int, default=None, help="workers (default: the build's -j, see workers.py)")
    ap.add_argument("--force", action="store_true", help="remake everything")
    ap.add_argument("--only", help="make only jobs of this kind (picture, voice, tune, ...)")
    args = ap.parse_args()
    if not args.jobs or args.jobs < 1:
        args.jobs = workers.default_jobs()

    start = time.monotonic()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    lock = open(os.path.join(out, ".assets.lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)

    all_jobs = names.jobs()
    code_hashes = {n: file_hash(os.path.join(HERE, n)) for files in CODE.values() for n in files}
    manifest_path = os.path.join(out, MANIFEST)
    try:
        with open(manifest_path, encoding="utf-8") as f:
            manifest = json.load(f)
    except (OSError, ValueError):
        manifest = {}

    hashes = {j.id: job_hash(j, code_hashes) for j in all_jobs}

    def intact(job):
        """The job's files are there and are the ones it made (not edited or truncated since)."""
        made = manifest.get(job.id, {}).get("files", {})
        for o in job.outputs:
            path = os.path.join(out, o)
            if not os.path.exists(path) or made.get(o) != file_hash(path)[:20]:
                return False
        return True

    stale = [j for j in all_jobs
             if args.force or manifest.get(j.id, {}).get("hash") != hashes[j.id] or not intact(j)]
    if args.only:
        stale = [j for j in stale if j.kind == args.only]

    failures = []
    done = set()
    voice_jobs = [j for j in stale if j.kind == "voice"]
    other_jobs = [j for j in stale if j.kind != "voice"]
    with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        synths = []
        wav_dir = tempfile.mkdtemp(prefix=".voices-", dir=out)
        if voice_jobs:
            import voices
            # A few festival processes share the voices; the pool's workers finish each share's
            # clips as soon as it is spoken.
            synths = voices.start_batches(voice_jobs, wav_dir, parts=max(1, min(FESTIVAL_PROCESSES, args.jobs // 3)))
        # Long jobs first, so the pool does not end on one straggler.
        order = {"skeleton": 0, "tune": 1, "picture": 2}
        other_jobs.sort(key=lambda j: (order.get(j.kind, 3), j.recipe.get("draw") != "landscape"))
        futures = {pool.submit(run_job, j.kind, j.outputs, j.recipe, out): j for j in other_jobs}
        voice_futures = []
        for synth, spoken in synths:
            err = voices.wait_batch(synth)
            if err:
                failures.append(f"festival: {err}")
            # In shares of VOICE_SHARE clips, enough to spread over the workers.
            share = max(1, min(VOICE_SHARE, len(spoken) // max(1, args.jobs)))
            for at in range(0, len(spoken), share):
                part = spoken[at:at + share]
                batch = [(j.outputs, dict(j.recipe, _wav=os.path.join(wav_dir, voices.wav_name(j)))) for j in part]
                voice_futures.append((pool.submit(run_voices, batch, out), part))
        for fut, j in futures.items():
            err = fut.result()
            if err:
                failures.append(err)
            else:
                done.add(j.id)
        for fut, part in voice_futures:
            for j, err in zip(part, fut.result()):
                if err:
                    failures.append(err)
                else:
                    done.add(j.id)
        shutil.rmtree(wav_dir, ignore_errors=True)

    # Record what was made; forget (and delete) files of jobs that left the inventory.
    live = {j.id for j in all_jobs}
    live_files = {o for j in all_jobs for o in j.outputs}
    for j in all_jobs:
        if j.id in done:
            manifest[j.id] = {"hash": hashes[j.id], "outputs": j.outputs,
                              "files": {o: file_hash(os.path.join(out, o))[:20] for o in j.outputs}}
    for old in [k for k in manifest if k not in live]:
        for o in manifest[old].get("outputs", []):
            if o in live_files:
                continue
            try:
                os.remove(os.path.join(out, o))
            except OSError:
                pass
        del manifest[old]
    tmp = manifest_path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=0, sort_keys=True, ensure_ascii=False)
    os.replace(tmp, manifest_path)

    files = sum(len(j.outputs) for j in all_jobs)
    made = sum(len(j.outputs) for j in stale if j.id in done)
    took = time.monotonic() - start
    for f in failures:
        print(f, file=sys.stderr)
    print(f"assets: {files} files, {made} made, {files - made - (len(failures))} up to date, "
          f"{len(failures)} failed, {took:.1f} s, {args.jobs} workers -> {out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
