// The server's PostgreSQL side: the migrations, a pool of connections that each prepare every
// statement once (no query is ever built from outside text), and the queries the API asks.
// A connection the database dropped is replaced on the next use; while the database cannot be
// reached every call throws Unavailable, which the API answers with 503.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <pqxx/pqxx>

namespace wf::server {

struct Unavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Entry {
  std::int64_t rank = 0;
  std::int64_t player = 0;
  std::string name;
  std::int32_t score = 0;
  std::int32_t level = 0;
  std::int64_t replay = 0;
  std::string finishedAt;  // 2027-01-05T10:00:00Z
};

struct Player {
  std::int64_t id = 0;
  std::string name;
};

// What a verified submission stores.
struct Submission {
  std::int64_t player = 0;
  std::string sha256;   // 32 bytes: of the file
  std::string gameKey;  // 32 bytes: of the game (see GameKey)
  std::string bytes;
  std::string rulesVersion, seed, gameDate, mode;
  std::int32_t score = 0, level = 0, letters = 0;
  double gameTime = 0;
  double verifySeconds = 0;
  std::string finishedAt;  // UTC, with microseconds
  std::vector<std::string> boards;
  bool daily = false;
};

struct Stored {
  enum class Kind { Stored, Duplicate, DailyPlayed };
  Kind kind = Kind::Stored;
  std::int64_t replay = 0;
  std::vector<std::pair<std::string, std::int64_t>> ranks;  // board, the player's rank now
};

class Store {
 public:
  Store(std::string i_connection, int i_connections);

  // Applies the numbered files of i_folder not yet recorded, in order, each in its transaction.
  void Migrate(const std::string& i_folder);

  // None when the name is taken.
  std::optional<std::int64_t> AddPlayer(const std::string& i_name, const std::string& i_key, const std::string& i_tokenHash);
  std::optional<Player> PlayerOfToken(const std::string& i_tokenHash);
  // The stored replay with these bytes, or of the same game.
  std::optional<std::int64_t> ReplayOf(const std::string& i_sha256, const std::string& i_gameKey);
  bool DailyPlayed(std::int64_t i_player, const std::string& i_day);
  Stored Submit(const Submission& i_submission);

  std::vector<Entry> Top(const std::string& i_board, int i_limit);
  std::optional<Entry> Rank(const std::string& i_board, std::int64_t i_player);
  std::vector<Entry> Around(const std::string& i_board, std::int64_t i_player, int i_n);
  std::optional<std::string> ReplayBytes(std::int64_t i_id);

  // A hook for the crash test: when set, a submission holds its transaction open this long,
  // after writing every row and before its commit.
  static void SetHoldBeforeCommit(int i_milliseconds);

 private:
  class Lease;
  std::unique_ptr<pqxx::connection> Connect();
  std::unique_ptr<pqxx::connection> Take(bool* o_kept);
  void Give(std::unique_ptr<pqxx::connection> i_connection);
  template <class F>
  auto Run(F&& i_work);

  std::string _connection;
  std::mutex _mutex;
  std::condition_variable _free;
  std::vector<std::unique_ptr<pqxx::connection>> _idle;
  int _out = 0;  // connections handed out or being made
  int _max;
};

}  // namespace wf::server
