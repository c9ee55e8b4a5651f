#!/usr/bin/env python3
"""Frame figures of each of the game's scenes in a window, through the automation protocol.

Usage: xvfb-run -a -s "-screen 0 1080x1920x24" bench/sdl/scene_frames.py build/app/mergelane [SHOTS_DIR]

Plays a stage at level 80 with a full board and one at level 3 with a strong board: the lobby,
the merge phase, the run and (at level 3, which it wins) the ending. For each it prints the
`frames` request's work and period p50 / p99 over HOLD seconds (default 4) and the process's CPU
time per frame over all threads, which the machine's other load disturbs less than wall time.
With SHOTS_DIR it also writes a screenshot of each scene there.
"""
import json
import os
import subprocess
import sys
import tempfile

BINARY = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else None
HOLD = float(os.environ.get("HOLD", "4"))


class Game:
    def __init__(self, save):
        self.dir = tempfile.mkdtemp(prefix="mergelane_scenes_")
        fixture = os.path.join(self.dir, "save.json")
        with open(fixture, "w") as f:
            json.dump(save, f)
        self.process = subprocess.Popen(
            [BINARY, "--automation", "--screen", "540x960", "--data-dir", self.dir, "--prefs", fixture, "--seed", "7"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def ask(self, **request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def cpu_ms(self):
        fields = open(f"/proc/{self.process.pid}/stat").read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 1000.0 / os.sysconf("SC_CLK_TCK")

    def measure(self, name):
        self.ask(cmd="frames")
        before = self.cpu_ms()
        self.ask(cmd="wait", seconds=HOLD)
        cpu = self.cpu_ms() - before
        figures = self.ask(cmd="frames")
        work, period, count = figures["work_ms"], figures["period_ms"], max(figures["count"], 1)
        print(f"{name:10s} frames {figures['count']:4d}  work p50 {work['median']:6.2f} p99 {work['p99']:6.2f}"
              f"  period p50 {period['median']:6.2f} p99 {period['p99']:6.2f}  cpu/frame {cpu / count:5.1f} ms",
              flush=True)
        if SHOTS:
            self.ask(cmd="screenshot", path=os.path.join(os.path.abspath(SHOTS), name + ".png"))

    def close(self):
        self.ask(cmd="quit")
        self.process.wait()


def play(level, board, ending):
    game = Game({"Level": level, "HighLevel": 45, "Tutorial_Done": 2, "Coin": 5000,
                 "UnitData": ",".join(str(cell) for cell in board)})
    game.ask(cmd="wait", seconds=1.5)
    game.measure(f"lobby{level}")
    game.ask(cmd="tap", target={"widget": "PlayBtn"})
    game.ask(cmd="until", widget="StartBtn", active=True, timeout=5)
    game.ask(cmd="wait", seconds=1.5)  # the camera's blend
    game.measure(f"merge{level}")
    game.ask(cmd="tap", target={"widget": "StartBtn"})
    game.ask(cmd="wait", seconds=1.2)
    game.measure(f"run{level}")
    if ending:
        if game.ask(cmd="until", widget="NextBtn", active=True, timeout=60)["ok"]:
            game.ask(cmd="wait", seconds=1.0)
            game.measure(f"ending{level}")
        else:
            print(f"ending{level}: the run was not won")
    game.close()


if SHOTS:
    os.makedirs(SHOTS, exist_ok=True)
play(80, [12 + cell % 9 for cell in range(25)], ending=False)
play(3, [30] * 10 + [-3] * 15, ending=True)
