#!/usr/bin/env python3
"""Generate Wordfuse's level table, data/Tables/LevelInfo.csv.

Usage:  python3 tools/make_leveltable.py [--out FILE] [--check-only]

The table is made from the small formulas and step tables below, so a
designer can retune the game here and regenerate; the CSV stays editable by
hand too (run with --check-only --out FILE to validate an edited copy).
The script exits non-zero when the table breaks any rule the game relies on.

Column meanings:
  id            level number, 1..20
  levelScore    points the level spans
  totalScore    game score at which the game leaves the level; the level
                starts at totalScore - levelScore, which is where the
                previous level ended (0 for level 1)
  blockNum      number of block colours in play (1..7)
  boardWidth    block area columns (at most 7)
  boardHeight   block area rows (at most 6)
  ignitionTime  fuse in seconds: time left to type the next word of a chain
  bonusTime     seconds added to the clock when the level begins
  comboScore    points for each block beyond the third in a cleared chain
  itemSeed      spare integer, not read by the game
  itemGauge     item threshold: each cleared chain of n blocks adds n - 2 to
                the gauge, and a new block carries an item once the gauge
                reaches this value
  openWord      extra word list that becomes available from this level on
"""

import argparse
import csv
import io
import os
import sys

COLUMNS = ["id", "levelScore", "totalScore", "blockNum", "boardWidth",
           "boardHeight", "ignitionTime", "bonusTime", "comboScore",
           "itemSeed", "itemGauge", "openWord"]

LEVELS = 20
BASE_TIME = 300.0          # seconds on the clock before any bonus
MAX_WIDTH, MAX_HEIGHT, MAX_COLOURS = 7, 6, 7

# ---- the design ---------------------------------------------------------

def level_score(n):
    # Level 1 is two quick 3-chains; each level after spans 1.5 points more
    # on average, so level 20 begins at 375 points.
    return 5 + (3 * n) // 2


# (first level, value) steps: the value holds until the next step.
COLOUR_STEPS = [(1, 3), (3, 4), (7, 5), (12, 6), (18, 7)]
# The board centres a level's area in its 7 x 6 grid, so a width must differ from 7 by an even
# number of columns (and a height from 6 by an even number of rows) to open exactly that size.
BOARD_STEPS = [(1, (5, 4)), (5, (7, 4)), (10, (7, 6))]
OPEN_WORD = {4: "wordlist_eng5", 8: "wordlist_eng6", 12: "wordlist_eng7"}

IGNITION_FIRST, IGNITION_LAST = 5.0, 1.6   # seconds, level 1 and level 20
GAUGE_FIRST, GAUGE_LAST = 6.0, 3.0         # item threshold, level 1 and 20


def step_value(steps, n):
    value = steps[0][1]
    for first, v in steps:
        if n >= first:
            value = v
    return value


def lerp_level(first, last, n):
    return first + (last - first) * (n - 1) / (LEVELS - 1)


def ignition_time(n):
    # Straight line from 5.0 s to 1.6 s, kept to 0.05 s steps: a slow typist (80 characters
    # a minute: a four-letter word and Enter take nearly 4 s) can still chain on the first levels.
    return round(lerp_level(IGNITION_FIRST, IGNITION_LAST, n) * 20) / 20


def item_gauge(n):
    return round(lerp_level(GAUGE_FIRST, GAUGE_LAST, n), 1)


def bonus_time(n):
    # Nothing for the first level; 3 s at level 2 rising to 8 s at level 20.
    return 0 if n == 1 else 3 + n // 4


def combo_score(n):
    # 1 point per extra block on levels 1-4, 2 on 5-8, ... 5 on 17-20.
    return 1 + (n - 1) // 4


def build_rows():
    rows = []
    total = 0
    for n in range(1, LEVELS + 1):
        total += level_score(n)
        width, height = step_value(BOARD_STEPS, n)
        rows.append({
            "id": n,
            "levelScore": level_score(n),
            "totalScore": total,
            "blockNum": step_value(COLOUR_STEPS, n),
            "boardWidth": width,
            "boardHeight": height,
            "ignitionTime": ignition_time(n),
            "bonusTime": bonus_time(n),
            "comboScore": combo_score(n),
            "itemSeed": n,
            "itemGauge": item_gauge(n),
            "openWord": OPEN_WORD.get(n, ""),
        })
    return rows


# ---- writing and reading ------------------------------------------------

def fmt(value):
    if isinstance(value, float):
        text = f"{value:.2f}".rstrip("0")
        return text + "0" if text.endswith(".") else text
    return str(value)


def to_csv(rows):
    lines = [",".join(COLUMNS)]
    for r in rows:
        lines.append(",".join(fmt(r[c]) for c in COLUMNS))
    # No line feed after the last row: every line the loader sees is a level.
    return "\n".join(lines)


def parse_csv(text):
    reader = csv.reader(io.StringIO(text))
    table = [row for row in reader]
    errors = []
    if not table or table[0] != COLUMNS:
        errors.append(f"header must be exactly: {','.join(COLUMNS)}")
        return [], errors
    rows = []
    for lineno, raw in enumerate(table[1:], start=2):
        if len(raw) != len(COLUMNS):
            errors.append(f"line {lineno}: {len(raw)} fields, "
                          f"expected {len(COLUMNS)}")
            continue
        r = dict(zip(COLUMNS, raw))
        try:
            parsed = {
                "id": int(r["id"]),
                "levelScore": int(r["levelScore"]),
                "totalScore": int(r["totalScore"]),
                "blockNum": int(r["blockNum"]),
                "boardWidth": int(r["boardWidth"]),
                "boardHeight": int(r["boardHeight"]),
                "ignitionTime": float(r["ignitionTime"]),
                "bonusTime": float(r["bonusTime"]),
                "comboScore": int(r["comboScore"]),
                "itemSeed": int(r["itemSeed"]),
                "itemGauge": float(r["itemGauge"]),
                "openWord": r["openWord"].strip(),
            }
        except ValueError as e:
            errors.append(f"line {lineno}: {e}")
            continue
        rows.append(parsed)
    return rows, errors


# ---- rules --------------------------------------------------------------

def simulate(rows, seconds_per_chain, chain_sizes):
    """Level reached by a steady player.

    The player clears one chain every seconds_per_chain seconds, cycling
    through chain_sizes; the clock starts at 300 s and each level applied
    adds its bonusTime.
    """
    level = 0
    limit = BASE_TIME + rows[0]["bonusTime"]
    score = 0
    t = seconds_per_chain
    k = 0
    while t <= limit:
        size = chain_sizes[k % len(chain_sizes)]
        k += 1
        score += size + max(0, size - 3) * rows[level]["comboScore"]
        while level + 1 < len(rows) and score >= rows[level]["totalScore"]:
            level += 1
            limit += rows[level]["bonusTime"]
        t += seconds_per_chain
    return level + 1, score


def validate(rows, tables_dir):
    errors = []
    if len(rows) != LEVELS:
        errors.append(f"{len(rows)} levels, expected {LEVELS}")
        return errors
    prev_total = 0
    prev = None
    opened = {}
    for i, r in enumerate(rows):
        n = i + 1
        where = f"level {n}"
        if r["id"] != n:
            errors.append(f"{where}: id is {r['id']}")
        if r["levelScore"] <= 0:
            errors.append(f"{where}: levelScore must be positive")
        if r["totalScore"] - r["levelScore"] != prev_total:
            errors.append(f"{where}: starts at "
                          f"{r['totalScore'] - r['levelScore']}, previous "
                          f"level ends at {prev_total}")
        if r["totalScore"] <= prev_total:
            errors.append(f"{where}: totalScore not increasing")
        if not 1 <= r["blockNum"] <= MAX_COLOURS:
            errors.append(f"{where}: blockNum {r['blockNum']} outside "
                          f"1..{MAX_COLOURS}")
        if not 1 <= r["boardWidth"] <= MAX_WIDTH:
            errors.append(f"{where}: boardWidth {r['boardWidth']} outside "
                          f"1..{MAX_WIDTH}")
        if not 1 <= r["boardHeight"] <= MAX_HEIGHT:
            errors.append(f"{where}: boardHeight {r['boardHeight']} outside "
                          f"1..{MAX_HEIGHT}")
        if (MAX_WIDTH - r["boardWidth"]) % 2 or (MAX_HEIGHT - r["boardHeight"]) % 2:
            errors.append(f"{where}: a {r['boardWidth']} x {r['boardHeight']} area cannot be "
                          f"centred in {MAX_WIDTH} x {MAX_HEIGHT}; the board would open more")
        if r["boardWidth"] * r["boardHeight"] < 3 * r["blockNum"]:
            errors.append(f"{where}: board too small for "
                          f"{r['blockNum']} colours")
        if not 1.0 <= r["ignitionTime"] <= 5.0:
            errors.append(f"{where}: ignitionTime {r['ignitionTime']} s "
                          f"is not humane")
        if r["bonusTime"] < 0:
            errors.append(f"{where}: negative bonusTime")
        if r["comboScore"] < 0:
            errors.append(f"{where}: negative comboScore")
        if r["itemGauge"] <= 0:
            errors.append(f"{where}: itemGauge must be positive")
        word = r["openWord"]
        if word:
            if word in opened:
                errors.append(f"{where}: {word} already opened at level "
                              f"{opened[word]}")
            opened[word] = n
            if tables_dir and not os.path.exists(
                    os.path.join(tables_dir, word + ".txt")):
                errors.append(f"{where}: no word list {word}.txt in "
                              f"{tables_dir}")
        if prev is not None:
            for col in ("blockNum", "boardWidth", "boardHeight",
                        "comboScore", "bonusTime"):
                if r[col] < prev[col]:
                    errors.append(f"{where}: {col} goes down")
            for col in ("ignitionTime", "itemGauge"):
                if r[col] > prev[col]:
                    errors.append(f"{where}: {col} goes up")
        prev_total = r["totalScore"]
        prev = r

    first, last = rows[0], rows[-1]
    if (first["boardWidth"], first["boardHeight"]) != (5, 4):
        errors.append("level 1 board must be 5 x 4")
    if (last["boardWidth"], last["boardHeight"]) != (MAX_WIDTH, MAX_HEIGHT):
        errors.append(f"level {LEVELS} board must be {MAX_WIDTH} x "
                      f"{MAX_HEIGHT}")

    # A slow typist (80 characters a minute) must be able to chain on the first level: a
    # four-letter word and its Enter take 3.75 s, and the fuse runs between two words.
    slow_word = 5 / (80 / 60)
    if first["ignitionTime"] < slow_word:
        errors.append(f"level 1 fuse {first['ignitionTime']} s is shorter than a four-letter "
                      f"word at 80 characters a minute ({slow_word:.2f} s)")

    # Reachability: a strong player (a chain every 4 s, every other one a
    # 4-chain) should get to the last level within the game; a steady
    # player (a 3-chain every 6 s) should get well along but not there.
    strong, _ = simulate(rows, 4.0, [3, 4])
    steady, _ = simulate(rows, 6.0, [3])
    if strong < LEVELS:
        errors.append(f"a strong player only reaches level {strong}")
    if steady >= LEVELS:
        errors.append("a steady player reaches the last level: too easy")
    if steady < LEVELS // 2:
        errors.append(f"a steady player only reaches level {steady}: "
                      f"too hard")
    return errors


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    tables = os.path.join(root, "data", "Tables")
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(tables, "LevelInfo.csv"))
    ap.add_argument("--check-only", action="store_true",
                    help="validate the CSV at --out instead of writing it")
    args = ap.parse_args()
    tables_dir = os.path.dirname(os.path.abspath(args.out))

    if args.check_only:
        with open(args.out, encoding="utf-8", newline="") as f:
            text = f.read()
    else:
        text = to_csv(build_rows())

    # Validate what will actually be on disk, read back through a CSV parser.
    rows, errors = parse_csv(text)
    errors += validate(rows, tables_dir) if rows else []
    if errors:
        for e in errors:
            print(f"make_leveltable: {e}", file=sys.stderr)
        sys.exit(1)

    if not args.check_only:
        with open(args.out, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        print(f"wrote {args.out}")
    for label, period, sizes in (("strong", 4.0, [3, 4]),
                                 ("steady", 6.0, [3]),
                                 ("beginner", 10.0, [3])):
        level, score = simulate(rows, period, sizes)
        print(f"{label} player: level {level}, {score} points")
    print(f"level {LEVELS} begins at {rows[-1]['totalScore'] - rows[-1]['levelScore']} points")


if __name__ == "__main__":
    main()
