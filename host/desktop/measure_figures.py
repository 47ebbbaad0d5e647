#!/usr/bin/python3
"""Measures the desktop game beside the floor program under Xvfb, software renderer, on one scene.

    measure_figures.py BUILD_DIR [--resources DIR] [--runs N] [--scene title|pop]

Figures, each the median of N runs, game and floor side by side in one run:
  start   process start to the first presented frame (both print `first-frame EPOCH`)
  rss     resident memory while the scene runs (VmRSS; 10 s after start for the title)
  cpu     share of one core used while the scene animates (4 s to 12 s after start for the title)
  hidden  the game's share of a core while its window is unmapped (needs xdotool; else skipped)
The floor replays one frame of the scene recorded from the game (--record-draw-list). A scene
past the title is reached by walking there: the screenshot run that records the frame plays the
walk as a driver script, the measured game gets the same taps as clicks into its window
(xdotool), each at its moment counted from the game's first frame.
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

# What is measured on each scene: the moment the floor's frame is recorded, the CPU window and the
# memory reading (seconds after the process starts), and the walk that leads there: taps as
# (game seconds, x, y) in window units of the 746 x 1024 design window, y up, as driver scripts
# write them.
SCENES = {
    "title": {"record_at": 5, "cpu": (4, 12), "rss_at": 10, "walk": []},
    # Title play, the uppercase letters, animal 5, Bubble Pop: the Pop scene opens at 14.5 s, and
    # by 24 s every track has bubbles in flight.
    "pop": {"record_at": 30, "cpu": (24, 34), "rss_at": 30,
            "walk": [(4, 409, 401), (7, 354, 880), (10.5, 369, 475), (12.5, 563, 355)]},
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
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(WINDOW_HEIGHT - y), "click", "1"],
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--resources", default="")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--scene", choices=sorted(SCENES), default="title")
    args = parser.parse_args()
    scene = SCENES[args.scene]
    game = os.path.join(args.build, "tumbleroot")
    floor = os.path.join(args.build, "bench", "floor_sdl")
    work = tempfile.mkdtemp(prefix="tumbleroot-figures-")
    resources = ["--resources", args.resources] if args.resources else []

    # Audio as the machine has it (SDL_AUDIODRIVER, if set, is passed on).
    env = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(work, "runtime"), XDG_DATA_HOME=os.path.join(work, "data"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    draw_list = os.path.join(work, f"{args.scene}.drawlist")
    walk = []
    if scene["walk"]:
        walk_file = os.path.join(work, f"{args.scene}.walk")
        with open(walk_file, "w") as f:
            f.write(walk_script(scene["walk"]))
        walk = ["--script", walk_file]
    subprocess.run([game, "--screenshot", os.path.join(work, f"{args.scene}.png"), "--at", str(scene["record_at"]),
                    "--record-draw-list", draw_list, "--seed", "7"] + walk + resources,
                   env=env, check=True, stderr=subprocess.DEVNULL)
    with open(draw_list) as f:
        quads = sum(1 for line in f if line.startswith("quad"))
    print(f"scene {args.scene}; recorded draw list: {quads} quads ({draw_list})")

    xvfb, display = start_xvfb()
    env["DISPLAY"] = display
    try:
        commands = {
            "game": [game, "--renderer", "software", "--windowed", "746x1024", "--print-first-frame", "--seed", "7",
                     "--store", os.path.join(work, "settings.json")] + resources,
            "floor": [floor, draw_list, "--windowed", "746x1024", "--print-first-frame"],
        }
        samples = {name: [] for name in commands}
        can_hide = shutil.which("xdotool") is not None
        for _ in range(args.runs):
            for name, command in commands.items():   # side by side, alternating
                samples[name].append(one_run(command, env, True, scene if name == "game" else dict(scene, walk=[]),
                                            can_hide and name == "game"))
        for name, runs in samples.items():
            med = {key: statistics.median(r[key] for r in runs) for key in ("start", "rss", "cpu", "threads")}
            print(f"{name:5}  start {med['start']:.3f} s   rss {med['rss']:.1f} MB   cpu {med['cpu'] * 100:.1f} % of a core"
                  f"   threads {med['threads']:.0f}   (median of {len(runs)})")
        game_cpu = statistics.median(r["cpu"] for r in samples["game"])
        floor_cpu = statistics.median(r["cpu"] for r in samples["floor"])
        print(f"cpu ratio game / floor: {game_cpu / floor_cpu:.2f}")
        hidden = [r["hidden"] for r in samples["game"] if r.get("hidden") is not None]
        if hidden:
            print(f"game with its window unmapped: {statistics.median(hidden) * 100:.2f} % of a core")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
