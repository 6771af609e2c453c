#!/usr/bin/env python3
"""A game killed outright while it is played (SIGKILL: no pause, no quit, nothing saved on the
way out) comes back in the next run within five seconds of play of where it was: its clock, score
and level those of a moment in the last five seconds before the kill.

    kill_resume_check.py WORDFUSE DATA_DIR WORK_DIR

The game runs headless on its virtual clock, driven line by line over a pipe; it is killed while
it waits for its next line, so where it stood is known exactly and nothing depends on timing.
"""
import json
import shutil
import signal
import subprocess
import sys
from pathlib import Path

SAVE_INTERVAL = 5.0  # seconds of play between two saves of a running game
FRAME = 0.05


def start(exe, data, save):
    return subprocess.Popen([exe, "--headless", "--seed", "3", "--dt", str(FRAME), "--data-dir", data,
                             "--save-dir", str(save), "--script", "-"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def ask(process, line):
    process.stdin.write(line + "\n")
    process.stdin.flush()
    answer = process.stdout.readline()
    if not answer:
        sys.exit(f"no answer to {line!r} (exit status {process.poll()})")
    return json.loads(answer)


def where(state):
    return state["gameTime"], state["score"], state["curLevel"]


def main():
    exe, data, work = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    save = work / "save"
    save.mkdir(parents=True)

    game = start(exe, data, save)
    ask(game, "autoplay 25 400")  # from the title into a game, then play
    history = []
    for _ in range(14):
        ask(game, "autoplay 1 400")
        history.append(where(ask(game, "state")["state"]))
    game.send_signal(signal.SIGKILL)
    game.wait()
    if history[-1][0] < 2 * SAVE_INTERVAL or history[-1][1] <= 0:
        sys.exit(f"the game was not under way when killed: {history[-1]}")

    again = start(exe, data, save)
    ask(again, "scene Game")
    back = where(ask(again, "state")["state"])
    again.stdin.close()
    again.wait()

    killed_at = history[-1][0]
    print(f"killed at {history[-1]}, resumed at {back}")
    if not killed_at - SAVE_INTERVAL - FRAME <= back[0] <= killed_at:
        sys.exit(f"resumed {killed_at - back[0]:.2f} s of play before the kill (at most {SAVE_INTERVAL} s)")
    # The score and the level are those of the game at the resumed clock: between the samples
    # taken just before and just after it.
    before = [h for h in history if h[0] <= back[0]]
    after = [h for h in history if h[0] >= back[0]]
    low = before[-1] if before else (0, 0, 1)
    high = after[0] if after else history[-1]
    if not (low[1] <= back[1] <= high[1] and low[2] <= back[2] <= high[2]):
        sys.exit(f"score and level {back[1:]} are not the game's between {low} and {high}")


if __name__ == "__main__":
    main()
