#!/usr/bin/python3
"""Measures the desktop game beside the floor program under Xvfb, software renderer, title screen.

    measure_figures.py BUILD_DIR [--resources DIR] [--runs N]

Figures, each the median of N runs, game and floor side by side in one run:
  start   process start to the first presented frame (both print `first-frame EPOCH`)
  rss     resident memory 10 s after start (VmRSS)
  cpu     share of one core used from 4 s to 12 s after start (the title screen animating)
  hidden  the game's share of a core while its window is unmapped (needs xdotool; else skipped)
The floor replays one frame of the title screen recorded from the game (--record-draw-list).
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


def one_run(command, env, measure_cpu, measure_hidden=False):
    t0 = time.time()
    p = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    first = None
    for line in p.stdout:
        if line.startswith("first-frame"):
            first = float(line.split()[1]) - t0
            break
    result = {"start": first}
    if measure_cpu:
        time.sleep(max(0, t0 + 4 - time.time()))
        c0, w0 = cpu_seconds(p.pid), time.time()
        time.sleep(max(0, t0 + 10 - time.time()))
        result["rss"] = rss_mb(p.pid)
        time.sleep(max(0, t0 + 12 - time.time()))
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
    args = parser.parse_args()
    game = os.path.join(args.build, "tumbleroot")
    floor = os.path.join(args.build, "bench", "floor_sdl")
    work = tempfile.mkdtemp(prefix="tumbleroot-figures-")
    resources = ["--resources", args.resources] if args.resources else []

    # Audio as the machine has it (SDL_AUDIODRIVER, if set, is passed on).
    env = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(work, "runtime"), XDG_DATA_HOME=os.path.join(work, "data"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    draw_list = os.path.join(work, "title.drawlist")
    subprocess.run([game, "--screenshot", os.path.join(work, "title.png"), "--at", "5", "--record-draw-list", draw_list,
                    "--seed", "7"] + resources, env=env, check=True, stderr=subprocess.DEVNULL)
    with open(draw_list) as f:
        quads = sum(1 for line in f if line.startswith("quad"))
    print(f"recorded draw list: {quads} quads ({draw_list})")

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
                samples[name].append(one_run(command, env, True, can_hide and name == "game"))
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
