#!/usr/bin/env bash
# Fills a leaderboard database with made-up players for the scale measurements (docs/SERVER.md):
#   server/tools/seed-board.sh "CONNINFO" [PLAYERS]   (default 1000000)
# Every seeded player has a score on all; half of them on this week's board and a quarter on
# today's daily. Their scores point at one placeholder replay; tokens are unusable hashes.
set -euo pipefail
conn="${1:?usage: seed-board.sh CONNINFO [PLAYERS]}"
players="${2:-1000000}"
case "$players" in ''|*[!0-9]*) echo "PLAYERS is a whole number" >&2; exit 2 ;; esac
week="week-$(date -u +%G-W%V)"
day="daily-$(date -u +%F)"
psql "$conn" -v ON_ERROR_STOP=1 -q -v n="$players" -v week="$week" -v day="$day" <<'SQL'
BEGIN;
CREATE TEMP TABLE seeded ON COMMIT DROP AS
  SELECT g, 'Seed ' || lpad(g::text, 8, '0') AS name FROM generate_series(1, :n) g;
INSERT INTO players (name, name_key, token_hash)
  SELECT name, lower(name), sha256(convert_to('seeded player ' || g || ' ' || random(), 'UTF8')) FROM seeded;
INSERT INTO replays (player, sha256, bytes, rules_version, seed, game_date, mode, score, level, letters, game_time,
                     finished_at, verify_seconds)
  SELECT min(id), sha256(convert_to('seeded replay ' || random(), 'UTF8')), convert_to('seeded', 'UTF8'), '0', '0',
         current_date, 'normal', 0, 1, 0, 0, now(), 0 FROM players WHERE name LIKE 'Seed %';
CREATE TEMP TABLE seed_replay ON COMMIT DROP AS SELECT max(id) AS id FROM replays;
-- Scores skewed as a game's are: most players low, a few high.
CREATE TEMP TABLE seed_scores ON COMMIT DROP AS
  SELECT p.id AS player, (power(random(), 2) * 3000)::int AS score, now() - random() * interval '6 days' AS at
  FROM players p WHERE p.name LIKE 'Seed %';
INSERT INTO scores (board, player, score, level, replay, finished_at)
  SELECT 'all', player, score, 1 + score / 160, (SELECT id FROM seed_replay), at FROM seed_scores;
INSERT INTO scores (board, player, score, level, replay, finished_at)
  SELECT :'week', player, score, 1 + score / 160, (SELECT id FROM seed_replay), at FROM seed_scores WHERE player % 2 = 0;
INSERT INTO scores (board, player, score, level, replay, finished_at)
  SELECT :'day', player, score, 1 + score / 160, (SELECT id FROM seed_replay), at FROM seed_scores WHERE player % 4 = 0;
INSERT INTO score_counts (board, score, players)
  SELECT board, score, count(*) FROM scores WHERE player IN (SELECT player FROM seed_scores) GROUP BY board, score
  ON CONFLICT (board, score) DO UPDATE SET players = score_counts.players + EXCLUDED.players;
COMMIT;
VACUUM ANALYZE players;
VACUUM ANALYZE scores;
VACUUM ANALYZE score_counts;
SQL
psql "$conn" -Atq -c "SELECT 'seeded players ' || min(id) || '-' || max(id) FROM players WHERE name LIKE 'Seed %'"
