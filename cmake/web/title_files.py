#!/usr/bin/env python3
"""Lists the resources the game opens on its way to the title screen, one name a line.

The browser build fetches these before the game starts and the rest while the title plays, so
the title comes after as few bytes as possible. The list is read off the native game itself: its
headless driver runs to the title (4 s of game time) under strace, and every file it opens inside
the resource folder is named, and so is every sound its event log plays (the headless backend
records sounds without opening them). Without strace or the native game the list is empty, and the page
then fetches everything before it starts (slower, never wrong).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True, help="the native game binary (build/tumbleroot)")
    parser.add_argument("--resources", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--seconds", type=float, default=4.0)
    args = parser.parse_args()
    resources = os.path.realpath(args.resources)
    names = []
    if shutil.which("strace") and os.access(args.game, os.X_OK):
        with tempfile.TemporaryDirectory() as tmp:
            trace = os.path.join(tmp, "trace")
            script = f"advance {args.seconds}\nquit\n"
            run = subprocess.run(["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", trace, args.game,
                                  "--headless", "--resources", resources], input=script.encode(),
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False, timeout=120,
                                 env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))   # LSan refuses ptrace
            opened = re.compile(r'open(?:at)?\((?:[^,]+, )?"([^"]+)"')
            with open(trace, encoding="utf-8", errors="replace") as f:
                for line in f:
                    if "ENOENT" in line:
                        continue
                    match = opened.search(line)
                    if not match:
                        continue
                    path = os.path.realpath(match.group(1))
                    if path.startswith(resources + os.sep) and os.path.isfile(path):
                        name = os.path.relpath(path, resources)
                        if name not in names:
                            names.append(name)
        played = re.compile(r'^\S+ (?:music play|effect play) "((?:[^"\\]|\\.)*)"')
        for line in run.stdout.decode("utf-8", "replace").splitlines():
            match = played.match(line)
            if match:
                name = match.group(1).replace('\\"', '"').replace("\\\\", "\\")
                if name not in names and os.path.isfile(os.path.join(resources, name)):
                    names.append(name)
    else:
        print("title_files.py: no strace or no native game; the page fetches every resource first", file=sys.stderr)
    with open(args.out, "w", encoding="utf-8") as f:
        f.writelines(name + "\n" for name in names)


if __name__ == "__main__":
    main()
