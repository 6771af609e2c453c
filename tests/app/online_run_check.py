#!/usr/bin/env python3
"""The game against a leaderboard server, through the program and its scripted commands.

Starts the server's test double (--fake PROGRAM) or uses a running server (--server URL: the
end-to-end check against the real one), then runs the game twice on one save folder:
  1. "server" signed out; "signin NAME" registers; a game played to its end by the bot is
     submitted ("server" answers queued 0 and the double stored it).
  2. The next start signs in with the kept player (same id, no new registration), the
     leaderboard shows the player's row on ALL; with the server down ("services fail") a
     second game waits in the outbox ("queued": 1) and goes out once the server is back.
Exit 0 when every answer is as expected.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys


def run_game(game, data, save, url, lines, date, seed):
    cmd = [game, "--headless", "--seed", str(seed), "--date", date, "--data-dir", data, "--save-dir", save,
           "--server", url, "--script", "-"]
    p = subprocess.run(cmd, input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=600)
    # Kept beside the save folder: what to read when a check fails.
    with open(os.path.join(os.path.dirname(save), f"run-seed{seed}.log"), "w") as f:
        f.write(p.stdout + "\n" + p.stderr)
    if p.returncode != 0:
        sys.exit(f"the game exited {p.returncode}:\n{p.stderr[-3000:]}")
    return [json.loads(l) for l in p.stdout.splitlines() if l.startswith("{")], p.stderr


def one(answers, key):
    found = [a[key] for a in answers if key in a]
    if not found:
        sys.exit(f"no {key} answer in {answers}")
    return found


def check(ok, what, detail=""):
    if not ok:
        sys.exit(f"FAILED: {what} {detail}")
    print(f"ok: {what}")


def stored(fake):
    """The replays the double stored, as it counts them."""
    fake.stdin.write("count\n")
    fake.stdin.flush()
    return fake.stdout.readline().split()[1]


PLAY = ["frames 60", "click ButtonGameStart", "frames 90", "click ButtonTutorialClose", "autoplay 1000 400:1"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--fake")
    ap.add_argument("--server")
    ap.add_argument("--data", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--date", default="2027-01-05")
    a = ap.parse_args()
    shutil.rmtree(a.work, ignore_errors=True)
    save = os.path.join(a.work, "save")
    os.makedirs(save)

    fake = None
    url = a.server
    if not url:
        fake = subprocess.Popen([a.fake, "--seed-rows", a.date], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = fake.stdout.readline().strip()
        check(line.startswith("fake leaderboard listening on "), "the double listens", line)
        url = line.rsplit(" ", 1)[1]
    name = f"Check {os.getpid() % 100000}"
    try:
        answers, log = run_game(a.game, a.data, save, url, ["server", f"signin {name}", "server"] + PLAY + ["server"], a.date, 3)
        servers = one(answers, "server")
        check(servers[0] == {"url": url, "signedIn": False, "player": None, "queued": 0}, "signed out at first", servers[0])
        signin = one(answers, "signin")[0]
        check(signin["ok"] and signin["signedIn"] and isinstance(signin["player"], int), "signin registers", signin)
        player = signin["player"]
        games = [x for x in answers if x.get("done") == "autoplay"]
        check(len(games) == 1 and len(games[0]["games"]) >= 1, "the bot finished a game", games)
        check(servers[-1]["queued"] == 0 and servers[-1]["player"] == player, "nothing waits", servers[-1])
        check(log.count("ranked: replay") == 1, "the game was submitted and ranked", log.count("ranked: replay"))
        if fake:
            check(stored(fake) == "1", "the double stored the game")
        mode = os.stat(os.path.join(save, "player.json")).st_mode & 0o777
        check(mode == 0o600, "the kept player is owner-only", oct(mode))

        # The bot went on to a next game, left unfinished: the second run starts a fresh one.
        if os.path.exists(os.path.join(save, "board.dat")):
            os.remove(os.path.join(save, "board.dat"))
        lines = ["server", "frames 30", "click ButtonRanking", "server", "frames 1", "ui", "click ButtonLeaderboardClose",
                 "services fail"] + PLAY + ["server", "services ok", f"signin {name}", "server"]
        answers, log = run_game(a.game, a.data, save, url, lines, a.date, 4)
        servers = one(answers, "server")
        check(servers[0]["signedIn"] and servers[0]["player"] == player, "the next start signs in as the kept player", servers[0])
        ui = one(answers, "ui")[0]
        texts = [w.get("text") for w in ui if w["path"].startswith("LeaderboardScreen/") and w.get("shown")]
        check(name in texts, "the leaderboard ranks the player on ALL", texts)
        check(servers[2]["queued"] == 1, "offline, the game waits in the outbox", servers[2])
        check(servers[3]["queued"] == 0, "back online, it is delivered", servers[3])
        check(log.count("ranked: replay") == 1, "delivered once", log.count("ranked: replay"))
        if fake:
            check(stored(fake) == "2", "the double stored both games once each")
    finally:
        if fake:
            fake.stdin.close()
            fake.wait(timeout=30)
    return 0


if __name__ == "__main__":
    sys.exit(main())
