#!/usr/bin/env python3
"""Checks the phone library's closure: every shared library it needs (readelf -d, NEEDED) must be
one a phone has, or one a phone build compiles from source and docs/android.md names under
"## What a phone build compiles from source". Anything else (SDL, fontconfig, X11, Wayland,
pulse, the desktop's Java) fails the check, named.

    check_closure.py READELF LIBRARY ANDROID_MD
"""
import re
import subprocess
import sys

# Part of every phone's system (the NDK's stable libraries), or of the toolchain's runtime (the C
# library's own loader included, which a desktop build names for thread-local storage).
PHONE_SYSTEM = [r"libc", r"libm", r"libdl", r"liblog", r"libandroid", r"libEGL", r"libGLESv2", r"libGLESv3",
                r"libOpenSLES", r"libaaudio", r"libz", r"libc\+\+_shared", r"libstdc\+\+", r"libgcc_s",
                r"ld-linux(-[\w-]+)?", r"ld-android"]
# A sanitizer build's own runtime (never in a release).
SANITIZER_RUNTIME = [r"libasan", r"libubsan", r"libtsan"]
# What a phone does not have and must never be needed, with the reason named in the failure.
REFUSED = [(r"libSDL", "SDL (the desktop's window, input and audio)"), (r"libfontconfig", "fontconfig"),
           (r"libX", "X11"), (r"libxcb", "X11"), (r"libwayland", "Wayland"), (r"libpulse", "PulseAudio"),
           (r"libjvm|libjava|libjawt", "the desktop's Java")]


def needed(readelf, library):
    out = subprocess.run([readelf, "-d", library], capture_output=True, text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def from_source(android_md):
    names, in_section = [], False
    with open(android_md, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                in_section = line.strip() == "## What a phone build compiles from source"
            elif in_section:
                names += re.findall(r"^\s*[-|]\s*`(lib[^`]+)`", line)
    return names


def stem(soname):
    return re.sub(r"\.so(\.\d+)*$", "", soname)


def main():
    readelf, library, android_md = sys.argv[1:4]
    compiled = set(from_source(android_md))
    problems = []
    libraries = needed(readelf, library)
    for soname in libraries:
        name = stem(soname)
        refused = [why for pattern, why in REFUSED if re.match(pattern, name)]
        if refused:
            problems.append(f"{soname}: {refused[0]} is not on a phone")
        elif any(re.fullmatch(p, name) for p in PHONE_SYSTEM + SANITIZER_RUNTIME):
            continue
        elif name not in compiled:
            problems.append(f"{soname}: neither part of a phone nor named in {android_md} as compiled from source")
    print("needed: " + " ".join(libraries))
    for problem in problems:
        print(problem)
    return 1 if problems or not libraries else 0


if __name__ == "__main__":
    sys.exit(main())
