/*
 * Keeps players, replays and leaderboards in PostgreSQL through a bounded pool of connections. A
 * query method passes a lambda to Run, which borrows a connection with Take, runs the lambda and
 * hands the connection back with Give. Submit is the one method that writes scores; it keeps
 * score_counts in step with them in the same transaction, because the rank query adds up those
 * counts instead of counting rows. The mutex guards only the idle list and the count of
 * connections out, and is not held while a query runs.
 */
#include "server/Store.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace wf::server {

namespace {

// Shared by every Store in the process, and atomic because it may be set while other threads are
// in Submit. Zero means no hold.
std::atomic<int> g_holdBeforeCommit{0};

// EntryOf reads these six columns by position, and the "rank" statement adds the rank behind them
// as column 6. Adding or moving a column means changing EntryOf and each [6] below. A query using
// them must name its tables s and p.
constexpr const char* kEntryColumns =
    "s.player, p.name, s.score, s.level, s.replay, "
    "to_char(s.finished_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')";

// Every statement the server runs, prepared on each connection as it opens.
void Prepare(pqxx::connection& io_c) {
  const std::string entry = kEntryColumns;
  // On a taken key the insert does nothing and returns no row, which is how AddPlayer learns of it
  // without an error.
  io_c.prepare("add_player",
               "INSERT INTO players (name, name_key, token_hash) VALUES ($1, $2, $3) "
               "ON CONFLICT (name_key) DO NOTHING RETURNING id");
  io_c.prepare("player_of_token", "SELECT id, name FROM players WHERE token_hash = $1");
  io_c.prepare("lock_player", "SELECT id FROM players WHERE id = $1 FOR UPDATE");
  // One match is enough, the file's hash or the game's key. If two rows match, the lower id is
  // returned.
  io_c.prepare("replay_of_hash", "SELECT id FROM replays WHERE sha256 = $1 OR game_key = $2 ORDER BY id LIMIT 1");
  io_c.prepare("daily_played", "SELECT 1 FROM dailies WHERE player = $1 AND day = $2::date");
  // An empty game date becomes NULL, since casting '' to a date would fail. The conflict clause
  // names no column, so a clash on any unique key gives no row, and Submit reports a duplicate.
  io_c.prepare("add_replay",
               "INSERT INTO replays (player, sha256, bytes, rules_version, seed, game_date, mode, score, level, letters, "
               "game_time, finished_at, verify_seconds, game_key) VALUES ($1, $2, $3, $4, $5, NULLIF($6, '')::date, $7, $8, "
               "$9, $10, $11, $12::timestamptz, $13, $14) ON CONFLICT DO NOTHING RETURNING id");
  io_c.prepare("add_daily",
               "INSERT INTO dailies (player, day, replay) VALUES ($1, $2::date, $3) ON CONFLICT DO NOTHING RETURNING player");
  io_c.prepare("best_of", "SELECT score FROM scores WHERE board = $1 AND player = $2");
  io_c.prepare("add_score",
               "INSERT INTO scores (board, player, score, level, replay, finished_at) VALUES ($1, $2, $3, $4, $5, "
               "$6::timestamptz)");
  // Kept apart from add_score, not merged into an upsert, because Submit has to know the old score
  // to take it out of the counts.
  io_c.prepare("raise_score",
               "UPDATE scores SET score = $3, level = $4, replay = $5, finished_at = $6::timestamptz "
               "WHERE board = $1 AND player = $2");
  io_c.prepare("count_up",
               "INSERT INTO score_counts (board, score, players) VALUES ($1, $2, 1) "
               "ON CONFLICT (board, score) DO UPDATE SET players = score_counts.players + 1");
  // A count that falls to 0 keeps its row; it adds nothing to the sum in "rank", and count_up can
  // raise it again.
  io_c.prepare("count_down", "UPDATE score_counts SET players = players - 1 WHERE board = $1 AND score = $2");
  // Higher score first, then the earlier finish, then the lower player id. This leaves no two
  // entries equal, so each has a place of its own. The rank and neighbour statements must keep to
  // the same order.
  io_c.prepare("top", "SELECT " + entry +
                          " FROM scores s JOIN players p ON p.id = s.player WHERE s.board = $1 "
                          "ORDER BY s.score DESC, s.finished_at, s.player LIMIT $2");
  // Players above: a sum over the board's distinct scores above, then the ties ahead.
  io_c.prepare("rank", "SELECT " + entry +
                           ", 1 + COALESCE((SELECT sum(c.players) FROM score_counts c WHERE c.board = s.board AND "
                           "c.score > s.score), 0) + (SELECT count(*) FROM scores t WHERE t.board = s.board AND "
                           "t.score = s.score AND (t.finished_at, t.player) < (s.finished_at, s.player)) "
                           "FROM scores s JOIN players p ON p.id = s.player WHERE s.board = $1 AND s.player = $2");
  // The neighbours, nearest first: the ties ahead and the scores above; the ties behind and the
  // scores below. Each walks the rank index from the player's place.
  const std::string me = "WITH me AS (SELECT score, finished_at, player FROM scores WHERE board = $1 AND player = $2) ";
  // The CTE holds one row, or none when the player is not on the board; the join then yields
  // nothing.
  const std::string from = " FROM scores s JOIN players p ON p.id = s.player, me WHERE s.board = $1 AND ";
  // Sorted backwards so that LIMIT keeps the ties closest to the player instead of the first ones
  // on the board.
  io_c.prepare("ties_ahead", me + "SELECT " + entry + from +
                                 "s.score = me.score AND (s.finished_at, s.player) < (me.finished_at, me.player) "
                                 "ORDER BY s.finished_at DESC, s.player DESC LIMIT $3");
  // With the player at 700 and others at 710, 710 and 900, a limit of 2 must give the two 710s,
  // the later finisher first because it stands directly above.
  io_c.prepare("above",
               me + "SELECT " + entry + from + "s.score > me.score ORDER BY s.score, s.finished_at DESC, s.player DESC LIMIT $3");
  io_c.prepare("ties_behind", me + "SELECT " + entry + from +
                                  "s.score = me.score AND (s.finished_at, s.player) > (me.finished_at, me.player) "
                                  "ORDER BY s.finished_at, s.player LIMIT $3");
  io_c.prepare("below",
               me + "SELECT " + entry + from + "s.score < me.score ORDER BY s.score DESC, s.finished_at, s.player LIMIT $3");
  io_c.prepare("replay_bytes", "SELECT bytes FROM replays WHERE id = $1");
}

// Leaves rank at 0: the callers fill it in, each in its own way.
Entry EntryOf(const pqxx::row& i_row) {
  Entry e;
  e.player = i_row[0].as<std::int64_t>();
  e.name = i_row[1].as<std::string>();
  e.score = i_row[2].as<std::int32_t>();
  e.level = i_row[3].as<std::int32_t>();
  e.replay = i_row[4].as<std::int64_t>();
  e.finishedAt = i_row[5].as<std::string>();
  return e;
}

// Hashes and replays can hold any byte, zero included, which a text parameter cannot carry.
pqxx::binarystring Binary(const std::string& i_bytes) { return pqxx::binarystring(i_bytes.data(), i_bytes.size()); }

}  // namespace

void Store::SetHoldBeforeCommit(int i_milliseconds) { g_holdBeforeCommit = i_milliseconds; }

// Opens no connection yet; that happens in Take. The limit is at least 1, as with 0 the first Take
// would wait forever.
Store::Store(std::string i_connection, int i_connections)
    : _connection(std::move(i_connection)), _max(std::max(1, i_connections)) {}

std::unique_ptr<pqxx::connection> Store::Connect() {
  try {
    auto c = std::make_unique<pqxx::connection>(_connection);
    // Done before anyone gets the connection, so the lambdas can call statements by name on
    // whichever one they receive.
    Prepare(*c);
    return c;
  } catch (const pqxx::broken_connection&) {
    throw Unavailable("the database is not reachable");
  }
}

// Blocks until a connection is idle or there is room for a new one. Every successful Take must be
// matched by exactly one Give. o_kept tells Run whether the connection had been lying idle and so
// may have gone stale.
std::unique_ptr<pqxx::connection> Store::Take(bool* o_kept) {
  {
    std::unique_lock lock(_mutex);
    _free.wait(lock, [this] { return !_idle.empty() || _out < _max; });
    // Counted before the connection exists, so others cannot go past the limit while this one is
    // being made. Idle and handed-out connections together stay within _max.
    ++_out;
    *o_kept = !_idle.empty();
    if (!_idle.empty()) {
      auto c = std::move(_idle.back());
      _idle.pop_back();
      return c;
    }
  }
  try {
    // Connecting happens outside the lock, so a slow database does not stop other threads from
    // returning theirs.
    return Connect();
  } catch (...) {
    // Returns the slot. Without this each failed connect would shrink the pool by one, until Take
    // waited forever.
    Give(nullptr);
    throw;
  }
}

// Null means the connection is gone and only its slot is freed. A closed connection is dropped in
// the same way.
void Store::Give(std::unique_ptr<pqxx::connection> i_connection) {
  {
    std::lock_guard lock(_mutex);
    --_out;
    if (i_connection && i_connection->is_open()) _idle.push_back(std::move(i_connection));
  }
  _free.notify_one();
}

// Runs i_work on a pooled connection. A kept connection the database dropped since (a restart)
// fails on its first statement, before anything of the work is done: the kept ones are let go
// and the work runs once more on a fresh one. Otherwise a connection that broke is dropped (the next call opens a fresh one) and
// the call fails as Unavailable; so does a commit whose outcome is unknown.
template <class F>
auto Store::Run(F&& i_work) {
  // The work may run twice, so a lambda must build its result inside itself and not add to
  // captured variables. The second pass never loops again.
  for (int attempt = 0;; ++attempt) {
    bool kept = false;
    // Stays outside the try: when Take throws it has already returned its slot, and the handlers
    // below would return it a second time.
    std::unique_ptr<pqxx::connection> c = Take(&kept);
    try {
      // A void result cannot be stored in a variable, so such work, like that of Migrate, needs a
      // branch of its own.
      if constexpr (std::is_void_v<decltype(i_work(*c))>) {
        i_work(*c);
        Give(std::move(c));
        return;
      } else {
        auto result = i_work(*c);
        // The lambda's transaction object is destroyed by now, so the next user gets a connection
        // with no transaction open on it.
        Give(std::move(c));
        return result;
      }
    } catch (const pqxx::broken_connection&) {
      Give(nullptr);
      if (kept && attempt == 0) {
        // The others kept from before are as dead as this one.
        std::lock_guard lock(_mutex);
        _idle.clear();
        continue;
      }
      throw Unavailable("the database connection was lost");
    } catch (const pqxx::in_doubt_error&) {
      // Not tried again, since the commit may have gone through.
      Give(nullptr);
      throw Unavailable("the database connection was lost during a commit");
    } catch (...) {
      // A statement that failed leaves the connection usable once its transaction is gone; a
      // closed one is not kept.
      Give(c && c->is_open() ? std::move(c) : nullptr);
      // Passed on unchanged: Submit relies on seeing transaction_rollback.
      throw;
    }
  }
}

void Store::Migrate(const std::string& i_folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(i_folder))
    if (f.path().extension() == ".sql") files.push_back(f.path());
  // Path order is text order, so the numbers need equal width: "010" sorts after "002", but "10"
  // sorts before "2".
  std::sort(files.begin(), files.end());
  Run([&](pqxx::connection& c) {
    {
      // Committed by itself, so that the table exists for the lock each file takes below.
      pqxx::work w(c);
      w.exec(
          "CREATE TABLE IF NOT EXISTS schema_migrations (version integer PRIMARY KEY, name text NOT NULL, "
          "applied_at timestamptz NOT NULL DEFAULT now())");
      w.commit();
    }
    for (const auto& file : files) {
      const std::string name = file.filename().string();
      // atoi stops at the first character that is not a digit: "003_boards.sql" gives 3. A name
      // without a leading number gives 0 and is refused; files applied before it stay applied.
      const int version = std::atoi(name.c_str());
      if (version <= 0) throw std::runtime_error("a migration's name starts with its number: " + name);
      std::ifstream in(file, std::ios::binary);
      std::stringstream sql;
      sql << in.rdbuf();
      // Lock, SQL and record share one transaction: if the file fails, no trace of it remains and
      // the next start tries it again.
      pqxx::work w(c);
      // One server at a time applies migrations; the others wait here and then find them done.
      w.exec("LOCK TABLE schema_migrations IN EXCLUSIVE MODE");
      // Leaving the loop body here destroys the uncommitted transaction, which rolls back and
      // releases the table lock.
      if (!w.exec_params("SELECT 1 FROM schema_migrations WHERE version = $1", version).empty()) continue;
      w.exec(sql.str());
      w.exec_params("INSERT INTO schema_migrations (version, name) VALUES ($1, $2)", version, name);
      w.commit();
    }
  });
  // The statements name tables the migrations made: connections opened before are not kept.
  std::lock_guard lock(_mutex);
  _idle.clear();
}

// The insert itself is the uniqueness test, so when two calls race for one key, one gets an id and
// the other nullopt.
std::optional<std::int64_t> Store::AddPlayer(const std::string& i_name, const std::string& i_key,
                                             const std::string& i_tokenHash) {
  return Run([&](pqxx::connection& c) -> std::optional<std::int64_t> {
    pqxx::work w(c);
    const pqxx::result r = w.exec_prepared("add_player", i_name, i_key, Binary(i_tokenHash));
    w.commit();
    if (r.empty()) return std::nullopt;
    return r[0][0].as<std::int64_t>();
  });
}

std::optional<Player> Store::PlayerOfToken(const std::string& i_tokenHash) {
  return Run([&](pqxx::connection& c) -> std::optional<Player> {
    // A single read needs no transaction of its own, so this skips the BEGIN and COMMIT round
    // trips.
    pqxx::nontransaction w(c);
    const pqxx::result r = w.exec_prepared("player_of_token", Binary(i_tokenHash));
    if (r.empty()) return std::nullopt;
    return Player{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>()};
  });
}

// The answer can be out of date by the time Submit runs; there the conflict clause of add_replay
// decides.
std::optional<std::int64_t> Store::ReplayOf(const std::string& i_sha256, const std::string& i_gameKey) {
  return Run([&](pqxx::connection& c) -> std::optional<std::int64_t> {
    pqxx::nontransaction w(c);
    const pqxx::result r = w.exec_prepared("replay_of_hash", Binary(i_sha256), Binary(i_gameKey));
    if (r.empty()) return std::nullopt;
    return r[0][0].as<std::int64_t>();
  });
}

// Also only a look ahead: the insert into dailies within Submit settles it.
bool Store::DailyPlayed(std::int64_t i_player, const std::string& i_day) {
  return Run([&](pqxx::connection& c) {
    pqxx::nontransaction w(c);
    return !w.exec_prepared("daily_played", i_player, i_day).empty();
  });
}

// Stores all of a submission or nothing. The replay goes in first because the daily and score rows
// refer to its id; then come the scores, the counts and last the ranks, which read both. For
// Duplicate and DailyPlayed the ranks stay empty and the replay id means nothing to the caller.
Stored Store::Submit(const Submission& i_s) {
  // Up to four tries when the database rolls the transaction back, as on a deadlock. Nothing of a
  // failed try remains, so each starts from the beginning.
  for (int attempt = 0;; ++attempt) {
    try {
      return Run([&](pqxx::connection& c) {
        Stored out;
        pqxx::work w(c);
        // Holds the player's row until the transaction ends, so two submissions by one player run
        // one after the other. Otherwise both could find no best score and both insert one.
        w.exec_prepared("lock_player", i_s.player);
        const pqxx::result added = w.exec_prepared(
            "add_replay", i_s.player, Binary(i_s.sha256), Binary(i_s.bytes), i_s.rulesVersion, i_s.seed, i_s.gameDate, i_s.mode,
            i_s.score, i_s.level, i_s.letters, i_s.gameTime, i_s.finishedAt, i_s.verifySeconds, Binary(i_s.gameKey));
        if (added.empty()) {
          w.abort();
          out.kind = Stored::Kind::Duplicate;
          return out;
        }
        out.replay = added[0][0].as<std::int64_t>();
        // Other modes skip the insert. When the day is already taken, the abort also removes the
        // replay row added just above.
        if (i_s.daily && w.exec_prepared("add_daily", i_s.player, i_s.gameDate, out.replay).empty()) {
          w.abort();
          out.kind = Stored::Kind::DailyPlayed;
          return out;
        }
        // The counts change in one order (board, score) in every transaction, so two
        // submissions never wait on each other's count rows crosswise.
        std::map<std::pair<std::string, std::int32_t>, int> counts;
        // Sorts a copy, because the ranks further down are reported in the caller's order.
        std::vector<std::string> boards = i_s.boards;
        std::sort(boards.begin(), boards.end());
        for (const std::string& board : boards) {
          const pqxx::result best = w.exec_prepared("best_of", board, i_s.player);
          if (best.empty()) {
            w.exec_prepared("add_score", board, i_s.player, i_s.score, i_s.level, out.replay, i_s.finishedAt);
            ++counts[{board, i_s.score}];
          } else if (const std::int32_t old = best[0][0].as<std::int32_t>(); old < i_s.score) {
            // Only a strictly higher score replaces the old one. An equal score keeps the earlier
            // finish time, and with it the better place among ties.
            w.exec_prepared("raise_score", board, i_s.player, i_s.score, i_s.level, out.replay, i_s.finishedAt);
            // Going from 700 to 850 on "all" records -1 for ("all", 700) and +1 for ("all", 850),
            // so a board's counts still add up to its number of players.
            --counts[{board, old}];
            ++counts[{board, i_s.score}];
          }
        }
        for (const auto& [key, change] : counts) {
          if (change > 0) w.exec_prepared("count_up", key.first, key.second);
          else if (change < 0) w.exec_prepared("count_down", key.first, key.second);
        }
        // Must follow the count updates, which this transaction already sees. The rank is that of
        // the player's best score, even if this submission did not beat it.
        for (const std::string& board : i_s.boards) {
          const pqxx::result r = w.exec_prepared("rank", board, i_s.player);
          out.ranks.emplace_back(board, r.empty() ? 0 : r[0][6].as<std::int64_t>());
        }
        // Every row is written but not yet visible to others, and the row locks stay held during
        // the sleep.
        if (const int hold = g_holdBeforeCommit.load(); hold > 0) {
          std::fprintf(stderr, "wordfuse-server: submission held before its commit\n");
          std::fflush(stderr);
          std::this_thread::sleep_for(std::chrono::milliseconds(hold));
        }
        w.commit();
        return out;
      });
    } catch (const pqxx::transaction_rollback&) {
      // Gives up on the fourth failure and passes the error to the caller.
      if (attempt >= 3) throw;
    }
  }
}

std::vector<Entry> Store::Top(const std::string& i_board, int i_limit) {
  return Run([&](pqxx::connection& c) {
    pqxx::nontransaction w(c);
    std::vector<Entry> out;
    for (const auto& row : w.exec_prepared("top", i_board, i_limit)) {
      out.push_back(EntryOf(row));
      // The query starts at first place in full rank order, so the row's position is its rank: the
      // first row makes the size 1.
      out.back().rank = static_cast<std::int64_t>(out.size());
    }
    return out;
  });
}

// Suppose two players have 900, one has 800, and this player finished second of three at 700. The
// rank is 1 + 3 from the counts + 1 tie ahead = 5. None when the player is not on the board.
std::optional<Entry> Store::Rank(const std::string& i_board, std::int64_t i_player) {
  return Run([&](pqxx::connection& c) -> std::optional<Entry> {
    pqxx::nontransaction w(c);
    const pqxx::result r = w.exec_prepared("rank", i_board, i_player);
    if (r.empty()) return std::nullopt;
    Entry e = EntryOf(r[0]);
    e.rank = r[0][6].as<std::int64_t>();
    return e;
  });
}

// Returns up to i_n entries on each side of the player, best first, and fewer near the ends of the
// board. Empty when the player is not on it.
std::vector<Entry> Store::Around(const std::string& i_board, std::int64_t i_player, int i_n) {
  return Run([&](pqxx::connection& c) {
    // One snapshot for the player's rank and both neighbourhoods.
    pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> w(c);
    std::vector<Entry> out;
    const pqxx::result me = w.exec_prepared("rank", i_board, i_player);
    if (me.empty()) return out;
    Entry self = EntryOf(me[0]);
    self.rank = me[0][6].as<std::int64_t>();
    // Ties stand closer than any other score, so they come first and the second query only fills
    // what is left: for i_n = 5 and two ties it asks for three.
    const auto gather = [&](const char* i_ties, const char* i_rest) {
      std::vector<Entry> near;
      for (const auto& row : w.exec_prepared(i_ties, i_board, i_player, i_n)) near.push_back(EntryOf(row));
      if (static_cast<int>(near.size()) < i_n)
        for (const auto& row : w.exec_prepared(i_rest, i_board, i_player, i_n - static_cast<int>(near.size())))
          near.push_back(EntryOf(row));
      return near;
    };
    std::vector<Entry> above = gather("ties_ahead", "above");
    // Nearest first, so the ranks count away from the player: at rank 5 the entries above get 4,
    // then 3.
    for (std::size_t i = 0; i < above.size(); ++i) above[i].rank = self.rank - 1 - static_cast<std::int64_t>(i);
    std::vector<Entry> below = gather("ties_behind", "below");
    for (std::size_t i = 0; i < below.size(); ++i) below[i].rank = self.rank + 1 + static_cast<std::int64_t>(i);
    // Reversed to read from the top down: rank 5 with i_n = 2 gives 3, 4, 5, 6, 7.
    out.assign(above.rbegin(), above.rend());
    out.push_back(self);
    out.insert(out.end(), below.begin(), below.end());
    w.commit();
    return out;
  });
}

std::optional<std::string> Store::ReplayBytes(std::int64_t i_id) {
  return Run([&](pqxx::connection& c) -> std::optional<std::string> {
    pqxx::nontransaction w(c);
    const pqxx::result r = w.exec_prepared("replay_bytes", i_id);
    if (r.empty()) return std::nullopt;
    // Decodes the bytea column; str() then copies the bytes, so they outlive the query result.
    const pqxx::binarystring bytes(r[0][0]);
    return bytes.str();
  });
}

}  // namespace wf::server
