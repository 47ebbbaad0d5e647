"""How many worker processes the asset step may start: as many as the build that runs it allows.

A build started with `-j N` (ninja or make, directly or through `cmake --build -j N`) or with
CMAKE_BUILD_PARALLEL_LEVEL=N gets at most N workers, so the asset step shares the machine the way
the compilers do; with no limit given anywhere it uses every CPU this process may run on.

Where the number comes from, first found wins: TUMBLEROOT_ASSET_JOBS, CMAKE_BUILD_PARALLEL_LEVEL,
a -j in MAKEFLAGS (make hands it to its children), the -j of the ninja or make process that started
this one (ninja hands nothing down, so its command line is read from /proc)."""

import os
import re

_JOBS_FLAG = re.compile(r"^-j(\d*)$|^--jobs(?:=(\d+))?$")


def _positive(text):
    try:
        n = int(str(text).strip())
    except (TypeError, ValueError):
        return None
    return n if n > 0 else None


def jobs_in_args(args):
    """The N of `-j N`, `-jN`, `--jobs N` or `--jobs=N` among a command's arguments, else None."""
    for i, arg in enumerate(args):
        m = _JOBS_FLAG.match(arg)
        if not m:
            continue
        given = m.group(1) or m.group(2)
        if not given and i + 1 < len(args):
            given = args[i + 1]
        n = _positive(given)
        if n:
            return n
    return None


def jobs_in_makeflags(flags):
    m = re.search(r"(?:^|\s)-j\s*(\d+)", flags or "")
    return _positive(m.group(1)) if m else None


def _proc(pid, name):
    try:
        with open(f"/proc/{pid}/{name}", "rb") as f:
            return f.read()
    except OSError:
        return None


def jobs_of_ancestor_build(pid=None, depth=4):
    """The -j of the nearest ninja or make among this process's ancestors (a shell and cmake may
    sit between), or None."""
    pid = pid or os.getpid()
    for _ in range(depth):
        stat = _proc(pid, "stat")
        if not stat:
            return None
        # The parent's pid follows the command name, which is in parentheses and may hold spaces.
        pid = int(stat[stat.rindex(b")") + 2:].split()[1])
        if pid <= 1:
            return None
        cmdline = _proc(pid, "cmdline")
        if not cmdline:
            return None
        args = [a.decode(errors="replace") for a in cmdline.split(b"\0") if a]
        if args and os.path.basename(args[0]) in ("ninja", "make", "gmake"):
            return jobs_in_args(args[1:])
    return None


def cpus():
    return len(os.sched_getaffinity(0))


def default_jobs(environ=None):
    environ = os.environ if environ is None else environ
    for found in (_positive(environ.get("TUMBLEROOT_ASSET_JOBS")),
                  _positive(environ.get("CMAKE_BUILD_PARALLEL_LEVEL")),
                  jobs_in_makeflags(environ.get("MAKEFLAGS")),
                  jobs_of_ancestor_build()):
        if found:
            return min(found, cpus())
    return cpus()
