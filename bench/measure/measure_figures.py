#!/usr/bin/python3
"""Measures the desktop game beside the floor program under Xvfb, software renderer, on every screen.

    measure_figures.py BUILD_DIR [--resources DIR] [--runs N] [--scene NAME ...] [--no-tour]
    measure_figures.py BUILD_DIR --walk SCRIPT --record-at S --cpu FROM TO [--name NAME]

Figures, each the median and the range of N runs, game and floor side by side in one run:
  start   process start to the first presented frame (both print `first-frame EPOCH`); the floor
          replays the game's own first frame, so like is compared with like
  cpu     share of one core used while the screen runs (the CPU window, seconds after start)
  fps     frames begun a second in that window, `missed` the frames of 60 a second that were not
          begun on time, `worst` the longest frame's work in milliseconds (both programs write a
          line for every frame: the game with TUMBLEROOT_PRINT_FRAMES=1, the floor with
          --print-frames)
  rss     resident memory while the screen runs (VmRSS) and its peak since start (VmHWM)
  hidden  the game's share of a core while its window is unmapped
The floor replays one frame of the screen recorded from the game (--record-draw-list), scaling
each picture once. A screen past the title is reached by walking there: the screenshot run that
records the frame plays the walk as a driver script, the measured game gets the same taps as clicks
into its window and `back` as the Escape key (xdotool), each at its moment counted from the game's
first frame. --scene names screens of the table below (several, or `all`); --walk takes any driver
script (its `advance`, `tap` and `back` lines make the walk), for a screen the table does not know.

The tour (unless --no-tour) walks through every screen and back in one game run, N times: for each
change of screen, the CPU share from the tap to the new screen's settling, the frames missed and
the longest frame; for the whole walk, the peak resident memory beside the floor's highest peak.

Needs Xvfb and xdotool (apt-get install xvfb xdotool; the script says so and stops without them).
The game runs with its own store and runtime folder, so a real session is untouched, and every
program the script starts is stopped when it ends, however it ends.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

TICK = os.sysconf("SC_CLK_TCK")
FRAME = 1 / 60
WINDOW_HEIGHT = 1024
NEEDED = {"Xvfb": "xvfb", "xdotool": "xdotool"}

# What is measured on each screen: the moment the floor's frame is recorded, the CPU window and the
# memory reading (seconds after the process starts), and the walk that leads there: taps as
# (game seconds, x, y) in window units of the 746 x 1024 design window, y up, as driver scripts
# write them, and (game seconds, "back") for the back key.
TO_CATEGORIES = [(4, 409, 401)]                                    # the title's play button
TO_CHARACTERS = TO_CATEGORIES + [(7, 354, 880)]                    # uppercase letters
TO_MODES = TO_CHARACTERS + [(10.5, 369, 475)]                      # animal 5
SCENES = {
    "title": {"record_at": 5, "cpu": (4, 12), "rss_at": 10, "walk": []},
    # The category screen after its round fade (from 5.5 s).
    "category": {"record_at": 9, "cpu": (7, 13), "rss_at": 12, "walk": TO_CATEGORIES},
    # The characters from 9 s, the modes from 11 s, each after its round fade.
    "character": {"record_at": 11, "cpu": (10.5, 16.5), "rss_at": 15, "walk": TO_CHARACTERS},
    "mode": {"record_at": 13, "cpu": (12.5, 18.5), "rss_at": 17, "walk": TO_MODES},
    # The settings screen once its transition is over: nothing on it moves.
    "settings": {"record_at": 8, "cpu": (7, 13), "rss_at": 12, "walk": [(4, 560, 865)]},
    # Learn and a Play turn open at 13.5 s from the mode selection's first and second bubble.
    "learn": {"record_at": 20, "cpu": (17, 25), "rss_at": 24, "walk": TO_MODES + [(12.5, 207, 729)]},
    "play": {"record_at": 20, "cpu": (17, 25), "rss_at": 24, "walk": TO_MODES + [(12.5, 552, 726)]},
    # Bubble Pop opens at 14.5 s from the third bubble, and by 24 s every track has bubbles in flight.
    "pop": {"record_at": 30, "cpu": (24, 34), "rss_at": 30, "walk": TO_MODES + [(12.5, 563, 355)]},
}
# The floor draws one frame for ever: it is measured from this many seconds after its start.
FLOOR_SETTLE = 2

# The tour: every screen and back. Each step is (game seconds, action, the change it starts, the
# seconds until the new screen has settled); the times leave each round fade room to end.
TOUR = [
    (0, None, "splash -> title", 3),
    (4, (409, 401), "title -> category", 2.5),
    (7, (354, 880), "category -> character", 3),
    (10.5, (369, 475), "character -> mode", 2),
    (12.5, (207, 729), "mode -> learn", 3),
    (17.5, "back", "learn -> mode", 2.5),
    (20.5, (552, 726), "mode -> play", 3.5),
    (26.5, "back", "play -> mode", 2.5),
    (29.5, (563, 355), "mode -> pop", 4.5),
    (37.5, "back", "pop -> mode", 2.5),
    (41.5, "back", "mode -> character", 2.5),
    (45.5, "back", "character -> category", 2.5),
    (49.5, "back", "category -> title", 2.5),
    (53.5, (559, 865), "title -> settings", 2.5),
    (57.5, "back", "settings -> title", 2.5),
]
TOUR_END = 61


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def memory_mb(pid, field):
    """VmRSS (resident now) or VmHWM (the peak since start), in MB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


def check_tools():
    missing = [tool for tool in NEEDED if shutil.which(tool) is None]
    if missing:
        packages = " ".join(NEEDED[tool] for tool in missing)
        sys.exit(f"measure_figures: needs {', '.join(missing)}: sudo apt-get install {packages}")


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1100x24", "-nolisten", "tcp"],
                            pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = os.read(read, 64).decode().strip()
    os.close(read)
    return xvfb, ":" + number


def stop(process):
    """Ends a program the script started: asked first, then killed."""
    if process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Program:
    """A started program whose output is read as it comes: its first frame and every frame's line."""

    def __init__(self, command, env):
        self.started = time.time()
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
        self.pid = self.process.pid
        self.first_frame = None          # epoch seconds
        self.frames = []                 # (epoch seconds it began, seconds of work)
        self.shown = threading.Event()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.process.stdout:
            words = line.split()
            if words[:1] == ["first-frame"] and len(words) == 2:
                self.first_frame = float(words[1])
                self.shown.set()
            elif words[:1] == ["frame"] and len(words) == 3:
                self.frames.append((float(words[1]), float(words[2])))
        self.shown.set()

    def wait_until(self, seconds):
        """Sleeps until this many seconds after the program started."""
        time.sleep(max(0, self.started + seconds - time.time()))

    def stop(self):
        stop(self.process)
        self.reader.join(timeout=5)


def frame_figures(frames, since, until):
    """Frames a second, frames missed and the longest frame's work (ms) between two epoch moments."""
    starts = [(at, busy) for at, busy in frames if since <= at < until]
    if not starts:
        return {"fps": 0.0, "missed": None, "worst": None}
    missed = 0
    for (before, _), (after, _) in zip(starts, starts[1:]):
        if after - before > 1.5 * FRAME:
            missed += round((after - before) / FRAME) - 1
    return {"fps": len(starts) / (until - since), "missed": missed, "worst": max(busy for _, busy in starts) * 1000}


def find_window(pid, env):
    for _ in range(50):
        found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "Tumbleroot"], env=env,
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise RuntimeError("the game's window was not found, so the walk cannot be played")


def act(window, env, action):
    """A tap as a click at its place, `back` as the Escape key."""
    if action == "back":
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Escape"], env=env, check=False)
    else:
        x, y = action
        subprocess.run(["xdotool", "mousemove", "--window", window, f"{x:g}", f"{WINDOW_HEIGHT - y:g}", "click", "1"],
                       env=env, check=False)


def play_walk(program, env, walk):
    """Plays the walk's taps and backs into the game's window, each at its moment after the first frame."""
    window = find_window(program.pid, env)
    for step in walk:
        at, action = step[0], (step[1] if len(step) == 2 else (step[1], step[2]))
        time.sleep(max(0, program.first_frame + at - time.time()))
        act(window, env, action)


def hidden_cpu(pid, env):
    """Unmaps the game's window (what a minimised window is to the game), measures, maps it again."""
    window = find_window(pid, env)
    subprocess.run(["xdotool", "windowunmap", window], env=env, check=False)
    time.sleep(1)
    c0, w0 = cpu_seconds(pid), time.time()
    time.sleep(5)
    share = (cpu_seconds(pid) - c0) / (time.time() - w0)
    subprocess.run(["xdotool", "windowmap", window], env=env, check=False)
    return share


def read_walk(path):
    """The taps and backs of a driver script, each at the game time it is made."""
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
            elif words[0] == "back" and len(words) == 1:
                walk.append((now, "back"))
            elif words[0] != "quit":
                print(f"{path}:{number}: only advance, tap and back make a walk; \"{line.strip()}\" is left out",
                      file=sys.stderr)
    return walk


def walk_script(walk):
    """The walk as a driver script."""
    lines, now = [], 0.0
    for step in walk:
        lines.append(f"advance {step[0] - now:g}")
        lines.append("back" if len(step) == 2 else f"tap {step[1]} {step[2]}")
        now = step[0]
    return "\n".join(lines) + "\n"


def spread(values, scale=1.0, digits=1):
    """Median and range, as "median (lowest-highest)"."""
    values = [v * scale for v in values if v is not None]
    if not values:
        return "-"
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def game_command(game, work, name, resources):
    return [game, "--renderer", "software", "--windowed", "746x1024", "--print-first-frame", "--seed", "7",
            "--store", os.path.join(work, f"{name}-settings.json")] + resources


def record(game, work, name, at, walk, resources, env):
    """The game's frame at `at` game seconds (after the walk) as a draw list for the floor."""
    draw_list = os.path.join(work, f"{name}.drawlist")
    script = []
    if walk:
        walk_file = os.path.join(work, f"{name}.walk")
        with open(walk_file, "w") as f:
            f.write(walk_script(walk))
        script = ["--script", walk_file]
    subprocess.run([game, "--screenshot", os.path.join(work, f"{name}.png"), "--at", str(at),
                    "--record-draw-list", draw_list, "--seed", "7"] + script + resources,
                   env=env, check=True, stderr=subprocess.DEVNULL, timeout=600)
    return draw_list


def run_game(command, env, scene, measure_hidden):
    program = Program(command, env)
    try:
        program.shown.wait(timeout=30)
        if program.first_frame is None:
            raise RuntimeError("the game showed no frame")
        result = {"start": program.first_frame - program.started}
        if scene["walk"]:
            play_walk(program, env, scene["walk"])
        cpu_from, cpu_to = scene["cpu"]
        program.wait_until(cpu_from)
        c0, w0 = cpu_seconds(program.pid), time.time()
        program.wait_until(scene["rss_at"])
        result["rss"] = memory_mb(program.pid, "VmRSS")
        program.wait_until(cpu_to)
        w1 = time.time()
        result["cpu"] = (cpu_seconds(program.pid) - c0) / (w1 - w0)
        result["peak"] = memory_mb(program.pid, "VmHWM")
        result["threads"] = len(os.listdir(f"/proc/{program.pid}/task"))
        if measure_hidden:
            result["hidden"] = hidden_cpu(program.pid, env)
    finally:
        program.stop()
    # The frame lines come in blocks: all of them are there once the program has ended.
    result.update(frame_figures(program.frames, w0, w1))
    return result


def run_floor(command, env, seconds):
    program = Program(command, env)
    try:
        program.shown.wait(timeout=30)
        result = {"start": program.first_frame - program.started if program.first_frame else None}
        if seconds == 0:
            return result
        program.wait_until(FLOOR_SETTLE)
        c0, w0 = cpu_seconds(program.pid), time.time()
        program.wait_until(FLOOR_SETTLE + seconds / 2)
        result["rss"] = memory_mb(program.pid, "VmRSS")
        program.wait_until(FLOOR_SETTLE + seconds)
        w1 = time.time()
        result["cpu"] = (cpu_seconds(program.pid) - c0) / (w1 - w0)
        result["peak"] = memory_mb(program.pid, "VmHWM")
        result["threads"] = len(os.listdir(f"/proc/{program.pid}/task"))
    finally:
        program.stop()
    result.update(frame_figures(program.frames, w0, w1))
    return result


def print_row(who, runs):
    print(f"  {who:5}  cpu {spread([r['cpu'] for r in runs], 100)} %   "
          f"fps {spread([r['fps'] for r in runs])}   missed {spread([r['missed'] for r in runs], digits=0)}   "
          f"worst {spread([r['worst'] for r in runs])} ms   rss {spread([r['rss'] for r in runs])} MB   "
          f"peak {spread([r['peak'] for r in runs])} MB   threads {median([r['threads'] for r in runs]):.0f}")


def measure(name, scene, args, game, floor, work, resources, env, summary):
    """Records the screen's frame, then runs game and floor side by side; prints the figures."""
    draw_list = record(game, work, name, scene["record_at"], scene["walk"], resources, env)
    with open(draw_list) as f:
        quads = sum(1 for line in f if line.startswith("quad"))
    window = scene["cpu"][1] - scene["cpu"][0]
    print(f"screen {name}: {quads} quads; game cpu from {scene['cpu'][0]} s to {scene['cpu'][1]} s, "
          f"floor for {window:g} s after {FLOOR_SETTLE} s")
    samples = {"game": [], "floor": []}
    for _ in range(args.runs):   # side by side, alternating
        samples["game"].append(run_game(game_command(game, work, name, resources), env, scene,
                                        not args.no_hidden and name == "title"))
        samples["floor"].append(run_floor([floor, draw_list, "--windowed", "746x1024", "--print-first-frame",
                                           "--print-frames"], env, window))
    for who in ("game", "floor"):
        print_row(who, samples[who])
    ratio = {key: median([r[key] for r in samples["game"]]) / median([r[key] for r in samples["floor"]])
             for key in ("cpu", "rss", "peak")}
    print(f"  game / floor: cpu {ratio['cpu']:.2f}, rss {ratio['rss']:.2f}, peak {ratio['peak']:.2f}")
    hidden = [r["hidden"] for r in samples["game"] if r.get("hidden") is not None]
    if hidden:
        print(f"  game with its window unmapped: {spread(hidden, 100, 2)} % of a core")
    summary.append((name, samples))


def measure_start(args, game, floor, work, resources, env, starts):
    """The first frame of the game beside the floor drawing the same frame (the splash)."""
    draw_list = record(game, work, "first", 0.01, [], resources, env)
    floor_starts = [run_floor([floor, draw_list, "--windowed", "746x1024", "--print-first-frame"], env, 0)["start"]
                    for _ in range(args.runs)]
    print(f"first frame (the splash, {len(starts)} game runs, {len(floor_starts)} floor runs): "
          f"game {spread(starts, 1000, 0)} ms, floor {spread(floor_starts, 1000, 0)} ms, "
          f"game / floor {median(starts) / median(floor_starts):.2f}")


def tour(args, game, work, resources, env, floor_peak):
    """Walks every screen in one game run, N times: figures for every change of screen."""
    changes = {what: [] for _, _, what, _ in TOUR}
    peaks, settled = [], []
    for _ in range(args.runs):
        program = Program(game_command(game, work, "tour", resources), env)
        try:
            program.shown.wait(timeout=30)
            if program.first_frame is None:
                raise RuntimeError("the game showed no frame")
            window = find_window(program.pid, env)
            for at, action, what, settle in TOUR:
                time.sleep(max(0, program.first_frame + at - time.time()))
                c0, w0 = cpu_seconds(program.pid), time.time()
                if action:
                    act(window, env, action)
                time.sleep(max(0, program.first_frame + at + settle - time.time()))
                w1 = time.time()
                changes[what].append({"cpu": (cpu_seconds(program.pid) - c0) / (w1 - w0), "window": (w0, w1)})
            time.sleep(max(0, program.first_frame + TOUR_END - time.time()))
            settled.append(memory_mb(program.pid, "VmRSS"))
            peaks.append(memory_mb(program.pid, "VmHWM"))
        finally:
            program.stop()
        for runs in changes.values():
            if runs and "window" in runs[-1]:
                runs[-1].update(frame_figures(program.frames, *runs[-1].pop("window")))
    print(f"tour of every screen ({args.runs} runs): each change of screen from its tap until it settles")
    for what, runs in changes.items():
        print(f"  {what:24} cpu {spread([r['cpu'] for r in runs], 100)} %   fps {spread([r['fps'] for r in runs])}   "
              f"missed {spread([r['missed'] for r in runs], digits=0)}   worst frame {spread([r['worst'] for r in runs])} ms")
    print(f"  peak resident memory over the walk {spread(peaks)} MB, at its end {spread(settled)} MB; "
          f"the floor's highest peak {floor_peak:.1f} MB: game / floor {median(peaks) / floor_peak:.2f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--resources", default="")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--scene", nargs="+", default=["all"], choices=sorted(SCENES) + ["all"])
    parser.add_argument("--walk", help="a driver script whose taps lead to the screen to measure")
    parser.add_argument("--name", default="walk", help="what to call the screen --walk reaches")
    parser.add_argument("--record-at", type=float, help="with --walk: game seconds of the floor's frame")
    parser.add_argument("--cpu", type=float, nargs=2, metavar=("FROM", "TO"),
                        help="with --walk: the CPU window, seconds after start (memory is read 2 s before its end)")
    parser.add_argument("--no-hidden", action="store_true", help="skip the unmapped-window figure")
    parser.add_argument("--no-tour", action="store_true", help="skip the walk through every screen")
    args = parser.parse_args()
    if args.walk:
        if args.record_at is None or args.cpu is None:
            parser.error("--walk needs --record-at and --cpu")
        screens = {args.name: {"record_at": args.record_at, "cpu": tuple(args.cpu), "rss_at": args.cpu[1] - 2,
                               "walk": read_walk(args.walk)}}
    else:
        names = list(SCENES) if "all" in args.scene else args.scene
        screens = {name: SCENES[name] for name in names}
    check_tools()
    game = os.path.join(args.build, "tumbleroot")
    floor = os.path.join(args.build, "bench", "floor_sdl")
    work = tempfile.mkdtemp(prefix="tumbleroot-figures-")
    resources = ["--resources", args.resources] if args.resources else []

    # Audio as the machine has it (SDL_AUDIODRIVER, if set, is passed on).
    env = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(work, "runtime"), XDG_DATA_HOME=os.path.join(work, "data"),
               TUMBLEROOT_PRINT_FRAMES="1")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    # Ended from outside, the script still stops what it started (the finally blocks run).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    xvfb, display = start_xvfb()
    env["DISPLAY"] = display
    print(f"{os.cpu_count()} cores, load {os.getloadavg()[0]:.1f} at the start; {args.runs} runs of each")
    try:
        summary = []
        for name, scene in screens.items():
            measure(name, scene, args, game, floor, work, resources, env, summary)
        starts = [r["start"] for name, samples in summary for r in samples["game"]]
        if starts:
            measure_start(args, game, floor, work, resources, env, starts)
        if not args.no_tour and not args.walk:
            floor_peak = max(median([r["peak"] for r in samples["floor"]]) for _, samples in summary)
            tour(args, game, work, resources, env, floor_peak)
        print(f"load {os.getloadavg()[0]:.1f} at the end")
    finally:
        stop(xvfb)


if __name__ == "__main__":
    sys.exit(main())
