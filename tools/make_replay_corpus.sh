#!/usr/bin/env bash
# Makes the committed replay corpus (tests/replays/) again: bot games at several seeds, speeds and
# accuracies, one game sent to the background, to another window and to the pause menu on the
# way, and one game of the day's board. Run it when the rules change on purpose (the rules version
# in every replay changes with them, and the corpus test fails until the corpus is made again):
#   tools/make_replay_corpus.sh build-release/wordfuse
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
wordfuse="${1:-$root/build-release/wordfuse}"
out="$root/tests/replays"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rm -f "$out"/*.wfr

# seed cpm accuracy: a slow careful typist, a middling one with slips, a fast one, a sloppy one.
for game in "3 80 1" "11 160 0.9" "27 300 0.95" "42 220 0.6"; do
  read -r seed cpm accuracy <<<"$game"
  dir="$work/bot-$seed"
  "$wordfuse" --headless --autoplay "$cpm:$accuracy" --games 1 --seed "$seed" --date 2027-01-05 \
    --save-dir "$dir" --data-dir "$root/data" >/dev/null 2>&1
  cp "$dir/replays/00000001.wfr" "$out/bot-seed$seed-${cpm}cpm-$accuracy.wfr"
done

# A game that leaves and comes back: the window loses the keyboard and gets it back, the app goes
# to the background and returns, the bot resumes from the pause menu each time.
dir="$work/away"
"$wordfuse" --headless --seed 5 --date 2027-01-05 --save-dir "$dir" --data-dir "$root/data" --script - >/dev/null 2>&1 <<'SCRIPT'
autoplay 40 200:0.9
app blur
frames 30
app focus
autoplay 20 200:0.9
app pause
frames 30
app resume
autoplay 600 200:0.9
SCRIPT
cp "$dir/replays/00000001.wfr" "$out/away-seed5-200cpm-0.9.wfr"

# The day's board of the day every replay here is dated, opened with the title's DAILY and then
# played by the bot: a daily replay is dealt from the day's seed, whatever --seed says.
dir="$work/daily"
"$wordfuse" --headless --seed 9 --date 2027-01-05 --save-dir "$dir" --data-dir "$root/data" --script - >/dev/null 2>&1 <<'SCRIPT'
frames 20
click ButtonDaily
autoplay 600 200:0.9
SCRIPT
cp "$dir/replays/00000001.wfr" "$out/daily-2027-01-05-200cpm-0.9.wfr"
ls -l "$out"
