#!/usr/bin/python3
"""Measures the desktop game beside the floor program under Xvfb, software renderer, on any screen.

    measure_figures.py BUILD_DIR [--resources DIR] [--runs N] [--scene NAME ...]
    measure_figures.py BUILD_DIR --walk SCRIPT --record-at S --cpu FROM TO [--name NAME]

Figures, each the median and the range of N runs, game and floor side by side in one run:
  start   process start to the first presented frame (both print `first-frame EPOCH`)
  rss     resident memory while the screen runs (VmRSS)
  cpu     share of one core used while the screen runs (the CPU window, seconds after start)
  hidden  the game's share of a core while its window is unmapped (needs xdotool; else skipped)
The floor replays one frame of the screen recorded from the game (--record-draw-list). A screen
past the title is reached by walking there: the screenshot run that records the frame plays the
walk as a driver script, the measured game gets the same taps as clicks into its window
(xdotool), each at its moment counted from the game's first frame. --scene names screens of the
table below (several, or `all`); --walk takes any driver script (its `advance` and `tap` lines
make the walk), for a screen the table does not know.
Needs Xvfb; the game runs with its own store and runtime folder, so a real session is untouched.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")

# What is measured on each screen: the moment the floor's frame is recorded, the CPU window and the
# memory reading (seconds after the process starts), and the walk that leads there: taps as
# (game seconds, x, y) in window units of the 746 x 1024 design window, y up, as driver scripts
# write them.
TO_CATEGORIES = [(4, 409, 401)]                                   # the title's play button
TO_MODES = TO_CATEGORIES + [(7, 354, 880), (10.5, 369, 475)]      # uppercase letters, animal 5
SCENES = {
    "title": {"record_at": 5, "cpu": (4, 12), "rss_at": 10, "walk": []},
    # The category screen after its round fade (from 5.5 s).
    "category": {"record_at": 9, "cpu": (7, 13), "rss_at": 12, "walk": TO_CATEGORIES},
    # The settings screen once its transition is over: nothing on it moves.
    "settings": {"record_at": 8, "cpu": (7, 13), "rss_at": 12, "walk": [(4, 560, 865)]},
    # Learn and a Play turn open at 13.5 s from the mode selection's first and second bubble.
    "learn": {"record_at": 20, "cpu": (17, 25), "rss_at": 24, "walk": TO_MODES + [(12.5, 207, 729)]},
    "play": {"record_at": 20, "cpu": (17, 25), "rss_at": 24, "walk": TO_MODES + [(12.5, 552, 726)]},
    # Bubble Pop opens at 14.5 s from the third bubble, and by 24 s every track has bubbles in flight.
    "pop": {"record_at": 30, "cpu": (24, 34), "rss_at": 30, "walk": TO_MODES + [(12.5, 563, 355)]},
}
WINDOW_HEIGHT = 1024


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1100x24", "-nolisten", "tcp"],
                            pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = os.read(read, 64).decode().strip()
    os.close(read)
    return xvfb, ":" + number


def hidden_cpu(pid, env):
    """Unmaps the game's window (what a minimised window is to the game), measures, maps it again."""
    found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "Tumbleroot"], env=env,
                           capture_output=True, text=True).stdout.split()
    if not found:
        return None
    subprocess.run(["xdotool", "windowunmap", found[0]], env=env, check=False)
    time.sleep(1)
    c0, w0 = cpu_seconds(pid), time.time()
    time.sleep(5)
    share = (cpu_seconds(pid) - c0) / (time.time() - w0)
    subprocess.run(["xdotool", "windowmap", found[0]], env=env, check=False)
    return share


def read_walk(path):
    """The taps of a driver script, each at the game time it is made."""
    walk, now = [], 0.0
    with open(path) as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "advance" and len(words) == 2:
                now += float(words[1])
            elif words[0] == "tap" and len(words) == 3:
                walk.append((now, float(words[1]), float(words[2])))
            elif words[0] != "quit":
                print(f"{path}:{number}: only advance and tap make a walk; \"{line.strip()}\" is left out", file=sys.stderr)
    return walk


def spread(values, scale=1.0, digits=1):
    """Median and range, as "median (lowest-highest)"."""
    values = [v * scale for v in values if v is not None]
    if not values:
        return "-"
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def walk_script(walk):
    """The walk as a driver script."""
    lines, now = [], 0.0
    for at, x, y in walk:
        lines += [f"advance {at - now:g}", f"tap {x} {y}"]
        now = at
    return "\n".join(lines) + "\n"


def click_walk(pid, env, first_frame_epoch, walk):
    """Clicks the walk's taps into the game's window, each at its moment after the first frame."""
    window = None
    for _ in range(50):
        found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "Tumbleroot"], env=env,
                               capture_output=True, text=True).stdout.split()
        if found:
            window = found[0]
            break
        time.sleep(0.1)
    if window is None:
        raise RuntimeError("the game's window was not found, so the walk cannot be clicked")
    for at, x, y in walk:
        time.sleep(max(0, first_frame_epoch + at - time.time()))
        subprocess.run(["xdotool", "mousemove", "--window", window, f"{x:g}", f"{WINDOW_HEIGHT - y:g}", "click", "1"],
                       env=env, check=False)


def one_run(command, env, measure_cpu, scene, measure_hidden=False):
    t0 = time.time()
    p = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    first = None
    for line in p.stdout:
        if line.startswith("first-frame"):
            first_epoch = float(line.split()[1])
            first = first_epoch - t0
            break
    result = {"start": first}
    if measure_cpu:
        if scene["walk"] and first is not None:
            click_walk(p.pid, env, first_epoch, scene["walk"])
        cpu_from, cpu_to = scene["cpu"]
        time.sleep(max(0, t0 + cpu_from - time.time()))
        c0, w0 = cpu_seconds(p.pid), time.time()
        time.sleep(max(0, t0 + scene["rss_at"] - time.time()))
        result["rss"] = rss_mb(p.pid)
        time.sleep(max(0, t0 + cpu_to - time.time()))
        result["cpu"] = (cpu_seconds(p.pid) - c0) / (time.time() - w0)
        result["threads"] = len(os.listdir(f"/proc/{p.pid}/task"))
        if measure_hidden:
            result["hidden"] = hidden_cpu(p.pid, env)
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(timeout=5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    return result


def measure(name, scene, args, game, floor, work, resources, env):
    """Records the screen's frame, then runs game and floor side by side; prints the figures."""
    draw_list = os.path.join(work, f"{name}.drawlist")
    walk = []
    if scene["walk"]:
        walk_file = os.path.join(work, f"{name}.walk")
        with open(walk_file, "w") as f:
            f.write(walk_script(scene["walk"]))
        walk = ["--script", walk_file]
    subprocess.run([game, "--screenshot", os.path.join(work, f"{name}.png"), "--at", str(scene["record_at"]),
                    "--record-draw-list", draw_list, "--seed", "7"] + walk + resources,
                   env=env, check=True, stderr=subprocess.DEVNULL)
    with open(draw_list) as f:
        quads = sum(1 for line in f if line.startswith("quad"))
    print(f"screen {name}: recorded draw list of {quads} quads ({draw_list}); cpu from {scene['cpu'][0]} s to "
          f"{scene['cpu'][1]} s, rss at {scene['rss_at']} s")
    commands = {
        "game": [game, "--renderer", "software", "--windowed", "746x1024", "--print-first-frame", "--seed", "7",
                 "--store", os.path.join(work, f"{name}-settings.json")] + resources,
        "floor": [floor, draw_list, "--windowed", "746x1024", "--print-first-frame"],
    }
    samples = {who: [] for who in commands}
    can_hide = shutil.which("xdotool") is not None and not args.no_hidden
    for _ in range(args.runs):
        for who, command in commands.items():   # side by side, alternating
            samples[who].append(one_run(command, env, True, scene if who == "game" else dict(scene, walk=[]),
                                        can_hide and who == "game"))
    for who, runs in samples.items():
        print(f"  {who:5}  start {spread([r['start'] for r in runs], digits=3)} s   "
              f"rss {spread([r['rss'] for r in runs])} MB   cpu {spread([r['cpu'] for r in runs], 100)} % of a core   "
              f"threads {statistics.median(r['threads'] for r in runs):.0f}   ({len(runs)} runs: median (range))")
    game_cpu = statistics.median(r["cpu"] for r in samples["game"])
    floor_cpu = statistics.median(r["cpu"] for r in samples["floor"])
    game_rss = statistics.median(r["rss"] for r in samples["game"])
    floor_rss = statistics.median(r["rss"] for r in samples["floor"])
    print(f"  game / floor: cpu {game_cpu / floor_cpu:.2f}, rss {game_rss / floor_rss:.2f}")
    hidden = [r["hidden"] for r in samples["game"] if r.get("hidden") is not None]
    if hidden:
        print(f"  game with its window unmapped: {spread(hidden, 100, 2)} % of a core")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--resources", default="")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--scene", nargs="+", default=["title"], choices=sorted(SCENES) + ["all"])
    parser.add_argument("--walk", help="a driver script whose taps lead to the screen to measure")
    parser.add_argument("--name", default="walk", help="what to call the screen --walk reaches")
    parser.add_argument("--record-at", type=float, help="with --walk: game seconds of the floor's frame")
    parser.add_argument("--cpu", type=float, nargs=2, metavar=("FROM", "TO"),
                        help="with --walk: the CPU window, seconds after start (memory is read 2 s before its end)")
    parser.add_argument("--no-hidden", action="store_true", help="skip the unmapped-window figure")
    args = parser.parse_args()
    if args.walk:
        if args.record_at is None or args.cpu is None:
            parser.error("--walk needs --record-at and --cpu")
        screens = {args.name: {"record_at": args.record_at, "cpu": tuple(args.cpu), "rss_at": args.cpu[1] - 2,
                               "walk": read_walk(args.walk)}}
    else:
        names = sorted(SCENES, key=list(SCENES).index) if "all" in args.scene else args.scene
        screens = {name: SCENES[name] for name in names}
    game = os.path.join(args.build, "tumbleroot")
    floor = os.path.join(args.build, "bench", "floor_sdl")
    work = tempfile.mkdtemp(prefix="tumbleroot-figures-")
    resources = ["--resources", args.resources] if args.resources else []

    # Audio as the machine has it (SDL_AUDIODRIVER, if set, is passed on).
    env = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(work, "runtime"), XDG_DATA_HOME=os.path.join(work, "data"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    xvfb, display = start_xvfb()
    try:
        for name, scene in screens.items():
            measure(name, scene, args, game, floor, work, resources, dict(env, DISPLAY=display))
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
