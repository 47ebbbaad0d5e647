#!/usr/bin/env python3
"""Builds the include probes and checks that the build itself refuses a sideways include.

Each probe is one file of game code, compiled with only the include roots of a game layer, that
includes one header. A probe named refused_*.cpp must fail to compile because that very header
is not found (not because of something it includes in turn); builds_*.cpp must build.

    probe_build.py BUILD_DIR PROBE_DIR
"""
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


def main():
    build_dir, probe_dir = sys.argv[1], sys.argv[2]
    failures = []
    for name in sorted(os.listdir(probe_dir)):
        stem, ext = os.path.splitext(name)
        if ext != ".cpp":
            continue
        with open(os.path.join(probe_dir, name), encoding="utf-8") as f:
            header = INCLUDE.search(f.read()).group(1)
        run = subprocess.run(["cmake", "--build", build_dir, "--target", "layer_probe_" + stem],
                             capture_output=True, text=True)
        output = run.stdout + run.stderr
        if stem.startswith("builds_"):
            if run.returncode != 0:
                failures.append(f"{name}: \"{header}\" should build from game code:\n{output}")
        elif run.returncode == 0:
            failures.append(f"{name}: built, so game code can include \"{header}\"")
        elif f"{header}: No such file or directory" not in output:
            failures.append(f"{name}: failed, but not because \"{header}\" was not found:\n{output}")
        else:
            print(f"{name}: \"{header}\" refused")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
