#!/usr/bin/env python3
"""Compile probes: a change that must not build, tried on the real compile line of this build tree.

Each probe first compiles the untouched input (it must build, so that a failure below is the
change's and not the probe's), then the changed one, which must fail with the expected message.

  compile_probe.py BUILD_DIR SOURCE_DIR screen-enum-only
      a screen added to shell::Screen and not to the name table in game/shell/navigation.cpp
  compile_probe.py BUILD_DIR SOURCE_DIR shadow
      a local that shadows a parameter, compiled with the flags of a test source
"""
import json
import pathlib
import shlex
import subprocess
import sys
import tempfile

DROPPED_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROPPED = {"-c", "-MD", "-MMD"}


def compile_line(build_dir, source):
    """The build's compile line for `source`, as words, without its output and source."""
    for entry in json.loads((build_dir / "compile_commands.json").read_text()):
        if pathlib.Path(entry["file"]).resolve() == source.resolve():
            words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
            kept, skip = [], False
            for word in words:
                if skip:
                    skip = False
                elif word in DROPPED_WITH_VALUE:
                    skip = True
                elif word not in DROPPED and pathlib.Path(word).name != source.name:
                    kept.append(word)
            return kept, entry["directory"]
    sys.exit(f"{source} is not in {build_dir}/compile_commands.json")


def syntax_check(words, directory, source, extra=()):
    command = [words[0], *extra, *words[1:], "-fsyntax-only", str(source)]
    return subprocess.run(command, cwd=directory, capture_output=True, text=True)


def expect(untouched, changed, message):
    if untouched.returncode != 0:
        sys.exit("the untouched input does not build, so the probe proves nothing:\n" + untouched.stderr)
    if changed.returncode == 0:
        sys.exit("the changed input builds; it must not")
    if message not in changed.stderr:
        sys.exit(f"the changed input fails, but not with \"{message}\":\n" + changed.stderr)
    print(f"refused as it must be: {message}")


def screen_enum_only(build_dir, source_dir, scratch):
    source = source_dir / "game/shell/navigation.cpp"
    header = source_dir / "game/shell/navigation.h"
    words, directory = compile_line(build_dir, source)
    text = header.read_text()
    marker = "    kCount,"
    if marker not in text:
        sys.exit(f"{header} has no line beginning \"{marker}\"")
    # The changed header stands first on the include path, in place of the real one.
    (scratch / "shell").mkdir()
    (scratch / "shell/navigation.h").write_text(text.replace(marker, "    ProbeScreen,\n" + marker, 1))
    expect(syntax_check(words, directory, source), syntax_check(words, directory, source, ["-I", str(scratch)]),
           "kScreens must name every shell::Screen")


def shadow(build_dir, source_dir, scratch):
    test_source = source_dir / "tests/support/recording_host.cpp"
    words, directory = compile_line(build_dir, test_source)
    clean = scratch / "clean.cpp"
    clean.write_text("int twice(int x) {\n    const int y = x * 2;\n    return y;\n}\n")
    shadowed = scratch / "shadowed.cpp"
    shadowed.write_text("int twice(int x) {\n    const int x2 = x * 2;\n    { const int x = x2; return x; }\n}\n")
    expect(syntax_check(words, directory, clean), syntax_check(words, directory, shadowed), "-Werror=shadow")


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("screen-enum-only", "shadow"):
        sys.exit(__doc__)
    build_dir, source_dir = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    with tempfile.TemporaryDirectory(prefix="tumbleroot-probe-") as scratch:
        {"screen-enum-only": screen_enum_only, "shadow": shadow}[sys.argv[3]](build_dir, source_dir,
                                                                              pathlib.Path(scratch))


if __name__ == "__main__":
    main()
