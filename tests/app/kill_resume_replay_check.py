#!/usr/bin/env python3
"""A game killed outright (SIGKILL) while it is played, resumed in the next run and played to its
end keeps one replay from its first frame: it verifies with --verify, it holds the resume, and its
result is the record the game left.

    kill_resume_replay_check.py WORDFUSE DATA_DIR WORK_DIR

The game runs headless at the fixed tick, driven line by line over a pipe; it is killed while it
waits for its next line, so nothing depends on timing.
"""
import json
import shutil
import signal
import subprocess
import sys
from pathlib import Path


def start(exe, data, save, seed):
    return subprocess.Popen([exe, "--headless", "--seed", str(seed), "--date", "2027-01-05", "--data-dir", data,
                             "--save-dir", str(save), "--script", "-"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def ask(process, line):
    process.stdin.write(line + "\n")
    process.stdin.flush()
    answer = process.stdout.readline()
    if not answer:
        sys.exit(f"no answer to {line!r} (exit status {process.poll()})")
    return json.loads(answer)


def main():
    exe, data, work = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    save = work / "save"
    save.mkdir(parents=True)

    game = start(exe, data, save, 3)
    ask(game, "autoplay 40 250:0.9")  # from the title into a game, then play
    before = ask(game, "state")["state"]
    if before["gameTime"] < 20 or before["score"] <= 0:
        sys.exit(f"the game was not under way when killed: {before}")
    game.send_signal(signal.SIGKILL)
    game.wait()

    # Another seed for the next run: the resumed game is dealt from a seed of its own.
    again = start(exe, data, save, 4)
    done = ask(again, "autoplay 900 250:0.9")
    records = ask(again, "savefile rec.dat")
    again.stdin.close()
    again.wait()
    if len(done.get("games", [])) != 1:
        sys.exit(f"the resumed game did not end once: {done}")

    replays = sorted((save / "replays").glob("*.wfr"))
    if [f.name for f in replays] != ["00000001.wfr"]:
        sys.exit(f"one replay expected, found {[f.name for f in replays]}")
    data_bytes = replays[0].read_bytes()
    if int.from_bytes(data_bytes[4:6], "little") != 2:
        sys.exit("the replay holds no resume (format version 1)")

    verify = subprocess.run([exe, "--verify", str(replays[0]), "--data-dir", data], capture_output=True, text=True)
    verdict = json.loads(verify.stdout.strip().splitlines()[-1])
    print("verdict:", verdict)
    if verify.returncode != 0 or not verdict["valid"]:
        sys.exit(f"the resumed game's replay does not verify: {verdict}")

    keys = records["entries"]
    if keys.get("count") != 1 or keys.get("replay_0") != "00000001.wfr":
        sys.exit(f"the record does not link the replay: {keys}")
    if keys["score_0"] != verdict["score"] or keys["charTotal_0"] != verdict["letters"] or \
            abs(keys["time_0"] - verdict["gameTime"]) > 0.01:
        sys.exit(f"the record ({keys['score_0']}, {keys['time_0']}) is not the replay's result {verdict}")
    if verdict["score"] <= before["score"]:
        sys.exit(f"the game scored nothing after its resume: {verdict['score']} after {before['score']}")


if __name__ == "__main__":
    main()
