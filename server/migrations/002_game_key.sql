-- One game is ranked once: the key is the SHA-256 of what the re-run depends on (rules version,
-- seed, inputs, hashes, result), not of the header's free text, so a stored replay sent again
-- under another name, date or mode is the same game. Replays stored before have no key.
ALTER TABLE replays ADD COLUMN game_key bytea CHECK (octet_length(game_key) = 32);
CREATE UNIQUE INDEX replays_game_key ON replays (game_key);
