-- Players, their verified replays and their best score on each board.
CREATE TABLE players (
  id bigserial PRIMARY KEY,
  name text NOT NULL CHECK (char_length(name) BETWEEN 3 AND 20),
  name_key text NOT NULL UNIQUE,
  token_hash bytea NOT NULL UNIQUE CHECK (octet_length(token_hash) = 32),
  created_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE replays (
  id bigserial PRIMARY KEY,
  player bigint NOT NULL REFERENCES players (id),
  sha256 bytea NOT NULL UNIQUE CHECK (octet_length(sha256) = 32),
  bytes bytea NOT NULL CHECK (octet_length(bytes) <= 65536),
  rules_version text NOT NULL,
  seed text NOT NULL,
  game_date date,
  mode text NOT NULL,
  score integer NOT NULL,
  level integer NOT NULL,
  letters integer NOT NULL,
  game_time real NOT NULL,
  finished_at timestamptz NOT NULL,
  verify_seconds real NOT NULL
);
CREATE INDEX replays_player ON replays (player);

-- A player's first daily game of a day: the only one that counts on that day's board.
CREATE TABLE dailies (
  player bigint NOT NULL REFERENCES players (id),
  day date NOT NULL,
  replay bigint NOT NULL REFERENCES replays (id),
  PRIMARY KEY (player, day)
);

-- A player's best on each board (an earlier game keeps its place over a later equal score).
CREATE TABLE scores (
  board text NOT NULL,
  player bigint NOT NULL REFERENCES players (id),
  score integer NOT NULL,
  level integer NOT NULL,
  replay bigint NOT NULL REFERENCES replays (id),
  finished_at timestamptz NOT NULL,
  PRIMARY KEY (board, player)
);
CREATE INDEX scores_rank ON scores (board, score DESC, finished_at, player);

-- How many players stand at each score of a board, kept in the same transaction as the scores:
-- a rank is the players above (a sum over the distinct scores above, a few thousand rows at
-- most) plus the ties ahead, never a count over the whole board.
CREATE TABLE score_counts (
  board text NOT NULL,
  score integer NOT NULL,
  players bigint NOT NULL CHECK (players >= 0),
  PRIMARY KEY (board, score)
);
