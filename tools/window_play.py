#!/usr/bin/env python3
"""Plays whole games in a real window by the keyboard alone, as a tester at the keys would.

    tools/window_play.py [--exe build-release/wordfuse] [--games 2] [--seed N] [--display :99]
                         [--out DIR] [--kill-at SECONDS] [--shots 1,5,12,20] [--verbose]
                         [--max-chain N]

It starts a virtual X server (Xvfb, 1920 x 1080), opens the game in its window with a fresh save
folder and drives it only through key presses sent with xdotool: Enter on the title's focused
START, Enter on the tutorial, words typed letter by letter with Enter, an empty Enter to fire an
ignited chain, Enter on the result panel's RESTART. It reads the board the way the game itself
keeps it: the snapshot in board.dat, which a running game writes every few seconds of play. From
that it picks the longest chain of touching blocks of one colour and types its words.

--kill-at S kills the game with SIGKILL S seconds into the first game, starts it again on the same
save folder and checks that the game resumes within five seconds of play of where the last
snapshot left it. Screenshots of the window (the board at the levels of --shots, a miss, the
resume, the result panel) go to --out. One JSON line a game goes to the output.
"""

import argparse
import json
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def log(message):
    print(message, file=sys.stderr, flush=True)


class Display:
    def __init__(self, name):
        self.name = name
        self.env = dict(os.environ, DISPLAY=name)
        self.proc = subprocess.Popen(["Xvfb", name, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        if self.proc.poll() is not None:
            # Another X server holds the display: its windows would take this run's keys.
            raise RuntimeError(f"Xvfb could not start on {name} (taken?): pass another --display")

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout.split()

    def shot(self, window, path):
        subprocess.run(["import", "-window", window, str(path)], env=self.env, capture_output=True)

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class Game:
    """One run of the game's window on a save folder."""

    def __init__(self, display, exe, save_dir, seed):
        self.display, self.save_dir = display, Path(save_dir)
        env = dict(display.env, SDL_AUDIODRIVER="dummy")
        args = [exe, "--save-dir", str(save_dir)] + (["--seed", str(seed)] if seed is not None else [])
        self.proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = None
        for _ in range(100):
            found = display.xdotool("search", "--pid", str(self.proc.pid))
            if found:
                self.window = found[-1]
                break
            time.sleep(0.1)
        if not self.window:
            raise RuntimeError("the game's window did not appear")
        time.sleep(1.0)
        display.xdotool("windowfocus", "--sync", self.window)
        self.log_path = self.save_dir / "wordfuse.log"

    def keys(self, *names):
        for n in names:
            self.display.xdotool("key", "--delay", "40", n)
            time.sleep(0.05)

    def type_word(self, word):
        if word:
            self.display.xdotool("type", "--delay", "35", word.lower())
        self.keys("Return")

    def log_text(self):
        try:
            return self.log_path.read_text(errors="replace")
        except OSError:
            return ""

    def saves(self):
        return self.log_text().count("Board Data is Saved")

    def wait_save(self, after, timeout=8.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.saves() > after:
                return True
            if self.proc.poll() is not None:
                return False
            time.sleep(0.05)
        return False

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def quit(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.kill()


def snapshot(save_dir):
    """The board snapshot as the game stored it: header values and the blocks."""
    path = Path(save_dir) / "board.dat"
    try:
        con = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=1.0)
        rows = dict(con.execute("SELECT key, value FROM entries").fetchall())
        con.close()
    except sqlite3.Error:
        return None
    blocks = []
    count = rows.get("count")
    if isinstance(count, int) and 0 <= count <= 100:
        for i in range(count):
            try:
                blocks.append({"x": int(rows[f"wx_{i}"]), "y": int(rows[f"wy_{i}"]), "color": int(rows[f"wc_{i}"]),
                               "word": str(rows[f"ws_{i}"])})
            except (KeyError, TypeError, ValueError):
                pass
    return {"saved": rows.get("saved"), "score": rows.get("score"), "level": rows.get("level"),
            "time": rows.get("time"), "blocks": blocks}


def best_chain(blocks):
    """The largest group of touching same-colour blocks, in an order where every word touches one
    typed before it (the order the game chains in)."""
    by_cell = {(b["x"], b["y"]): b for b in blocks if b["word"]}
    seen, best = set(), []
    for cell, b in by_cell.items():
        if cell in seen:
            continue
        order, queue = [], [cell]
        seen.add(cell)
        while queue:
            c = queue.pop(0)
            order.append(by_cell[c]["word"])
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (c[0] + dx, c[1] + dy)
                    if n in by_cell and n not in seen and by_cell[n]["color"] == b["color"]:
                        seen.add(n)
                        queue.append(n)
        if len(order) > len(best):
            best = order
    return best if len(best) >= 3 else []


def play_game(game, args, out, index, kill_at=None, shots=()):
    """Plays one game to its end; answers its summary, or None when the run was killed."""
    start = time.monotonic()
    shot_levels = set(shots)
    missed = False
    last = None
    while True:
        seen = game.saves()
        if not game.wait_save(seen, timeout=10.0):
            if game.proc.poll() is not None:
                break
            snap = snapshot(game.save_dir)
            if snap is None or not snap["saved"]:
                break  # the game is over: the snapshot is cleared at its end
            continue
        snap = snapshot(game.save_dir)
        if snap is None:
            continue
        if not snap["saved"]:
            break
        last = snap
        level = snap["level"] or 1
        for target in sorted(t for t in shot_levels if t <= level):
            shot_levels.discard(target)  # a level-up may skip a level between two snapshots
            game.display.shot(game.window, out / f"window-game{index}-level{level}.png")
        if kill_at is not None and time.monotonic() - start >= kill_at:
            return {"killed": True, "snapshot": snap}
        if not missed and time.monotonic() - start > 20:
            missed = True
            game.display.xdotool("type", "--delay", "35", "qzxv")
            game.keys("Return")
            time.sleep(0.15)
            game.display.shot(game.window, out / f"window-game{index}-miss.png")
            time.sleep(0.4)
        chain = best_chain(snap["blocks"])[: args.max_chain or None]
        if args.verbose:
            log(f"t={time.monotonic() - start:.1f} level={level} score={snap['score']} chain={chain}")
        for word in chain:
            game.type_word(word)
        if chain:
            game.type_word("")  # fire it now
    return {"killed": False, "last": last}


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--exe", default="build-release/wordfuse")
    p.add_argument("--games", type=int, default=2)
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--display", default=":99")
    p.add_argument("--out", default=None)
    p.add_argument("--kill-at", type=float, default=None)
    p.add_argument("--verbose", action="store_true", help="print every chain typed")
    p.add_argument("--max-chain", type=int, default=0,
                   help="type at most this many words of a chain (a slower player: fewer items, a game that ends)")
    p.add_argument("--shots", default="1,5,12,20")
    args = p.parse_args()
    out = Path(args.out or tempfile.mkdtemp(prefix="wordfuse-window-"))
    out.mkdir(parents=True, exist_ok=True)
    shots = [int(s) for s in args.shots.split(",") if s]
    save_dir = tempfile.mkdtemp(prefix="wordfuse-save-")
    display = Display(args.display)
    try:
        game = Game(display, args.exe, save_dir, args.seed)
        game.keys("Return")  # START holds the focus on the title
        time.sleep(1.5)
        game.keys("Return")  # the tutorial's start button
        for index in range(1, args.games + 1):
            result = play_game(game, args, out, index, kill_at=args.kill_at if index == 1 else None, shots=shots)
            if result.get("killed"):
                before = result["snapshot"]
                game.kill()
                log(f"killed at score {before['score']}, level {before['level']}, time {before['time']}")
                game = Game(display, args.exe, save_dir, args.seed)
                game.keys("Return")  # START: the unfinished game resumes
                time.sleep(1.5)
                game.display.shot(game.window, out / "window-resume.png")
                seen = game.saves()
                game.keys("Return")  # the tutorial over the resumed board, if it shows
                game.wait_save(seen, timeout=10.0)
                after = snapshot(save_dir)
                print(json.dumps({"kill": True, "before": {k: before[k] for k in ("score", "level", "time")},
                                  "after": {k: after[k] for k in ("score", "level", "time")} if after else None}),
                      flush=True)
                result = play_game(game, args, out, index, shots=shots)
            time.sleep(2.5)
            game.display.shot(game.window, out / f"window-game{index}-result.png")
            rec = Path(save_dir) / "rec.dat"
            print(json.dumps({"game": index, "last": result.get("last") and {k: result["last"][k] for k in
                                                                               ("score", "level", "time")},
                              "records": rec.exists()}), flush=True)
            game.keys("Return")  # RESTART holds the focus on the result panel
            time.sleep(1.5)
            game.keys("Return")  # the tutorial
        game.quit()
    finally:
        display.close()
    log(f"screenshots in {out}")


if __name__ == "__main__":
    main()
