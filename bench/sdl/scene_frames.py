#!/usr/bin/env python3
"""Frame figures of each of the game's scenes in a window, through the automation protocol.

Usage: xvfb-run -a -s "-screen 0 1080x1920x24" bench/sdl/scene_frames.py build/app/mergelane [SHOTS_DIR]

Plays a stage at level 80 with a full board and one at level 3 with a strong board: the lobby,
the merge phase, the run and (at level 3, which it wins) the ending. For each it prints the
`frames` request's work and period p50 / p99 over HOLD seconds (default 4), the process's CPU
time per frame over all threads and that of its main thread, which the machine's other load
disturbs less than wall time (the software renderer's vertex stage and binning run on the main
thread, its rasterising on the others). ROUNDS (default 1) plays it all that many times and then
prints each figure's median over the rounds: on a shared machine one round moves by milliseconds.
With SHOTS_DIR it also writes a screenshot of each scene there (of the last round).

AGAINST=other/mergelane compares two builds: each round plays both, taking turns at going first,
and the medians are printed for each. The machine's speed drifts by tens of percent within an
hour, so only builds measured side by side like this can be told apart.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

BINARY = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else None
AGAINST = os.environ.get("AGAINST")
HOLD = float(os.environ.get("HOLD", "4"))
ROUNDS = int(os.environ.get("ROUNDS", "1"))
# Each build's scenes' figures of every round, in the order first measured.
FIGURES = {}


class Game:
    def __init__(self, binary, save):
        self.dir = tempfile.mkdtemp(prefix="mergelane_scenes_")
        fixture = os.path.join(self.dir, "save.json")
        with open(fixture, "w") as f:
            json.dump(save, f)
        self.process = subprocess.Popen(
            [binary, "--automation", "--screen", "540x960", "--data-dir", self.dir, "--prefs", fixture, "--seed", "7"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def ask(self, **request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def cpu_ms(self, main_thread=False):
        pid = self.process.pid
        path = f"/proc/{pid}/task/{pid}/stat" if main_thread else f"/proc/{pid}/stat"
        fields = open(path).read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 1000.0 / os.sysconf("SC_CLK_TCK")

    def measure(self, name, build=""):
        self.ask(cmd="frames")
        before, main_before = self.cpu_ms(), self.cpu_ms(main_thread=True)
        self.ask(cmd="wait", seconds=HOLD)
        cpu, main = self.cpu_ms() - before, self.cpu_ms(main_thread=True) - main_before
        figures = self.ask(cmd="frames")
        work, period, count = figures["work_ms"], figures["period_ms"], max(figures["count"], 1)
        row = (work["median"], work["p99"], period["median"], period["p99"], cpu / count, main / count)
        FIGURES.setdefault((build, name), []).append(row)
        print(line(build + name, figures["count"], row), flush=True)
        if SHOTS and not build:
            self.ask(cmd="screenshot", path=os.path.join(os.path.abspath(SHOTS), name + ".png"))

    def close(self):
        self.ask(cmd="quit")
        self.process.wait()


def play(binary, build, level, board, ending):
    game = Game(binary, {"Level": level, "HighLevel": 45, "Tutorial_Done": 2, "Coin": 5000,
                         "UnitData": ",".join(str(cell) for cell in board)})
    game.ask(cmd="wait", seconds=1.5)
    game.measure(f"lobby{level}", build)
    game.ask(cmd="tap", target={"widget": "PlayBtn"})
    game.ask(cmd="until", widget="StartBtn", active=True, timeout=5)
    game.ask(cmd="wait", seconds=1.5)  # the camera's blend
    game.measure(f"merge{level}", build)
    game.ask(cmd="tap", target={"widget": "StartBtn"})
    game.ask(cmd="wait", seconds=1.2)
    game.measure(f"run{level}", build)
    if ending:
        if game.ask(cmd="until", widget="NextBtn", active=True, timeout=60)["ok"]:
            game.ask(cmd="wait", seconds=1.0)
            game.measure(f"ending{level}", build)
        else:
            print(f"ending{level}: the run was not won")
    game.close()


def line(name, count, row, counted="frames"):
    return (f"{name:16s} {counted} {count:4d}  work p50 {row[0]:6.2f} p99 {row[1]:6.2f}"
            f"  period p50 {row[2]:6.2f} p99 {row[3]:6.2f}  cpu/frame {row[4]:5.1f} ms  main {row[5]:5.1f} ms")


if SHOTS:
    os.makedirs(SHOTS, exist_ok=True)
# With a second build, each round plays both, first one and then the other going first.
builds = [(BINARY, "")] + ([(AGAINST, "against:")] if AGAINST else [])
for round_number in range(ROUNDS):
    for binary, build in builds if round_number % 2 == 0 else builds[::-1]:
        play(binary, build, 80, [12 + cell % 9 for cell in range(25)], ending=False)
        play(binary, build, 3, [30] * 10 + [-3] * 15, ending=True)
if ROUNDS > 1 or AGAINST:
    print(f"median of {ROUNDS} rounds:")
    for (build, name), rows in FIGURES.items():
        print(line(build + name, len(rows), [statistics.median(column) for column in zip(*rows)], counted="rounds"))
