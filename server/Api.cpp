/*
 * Puts the leaderboard's routes on a cpp-httplib server and answers them from the store. Install
 * wraps the six handlers under /v1 so that exceptions become JSON answers and each answer is
 * counted. A submission passes rate limits, token, duplicate and date checks before the costly
 * re-run in the pool, and only a valid verdict reaches the store. The board reads check the path
 * and query, ask the store and turn its entries into JSON. Handlers and Metrics share the counters
 * under _metricsMutex. The installed callbacks keep a pointer to the Api, so it must outlive the
 * server's use of them.
 */
#include "server/Api.h"

#include <sodium.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ReplayCheck.h"
#include "core/GameMode.h"
#include "core/Replay.h"
#include "server/ServerText.h"

namespace wf::server {

namespace {

constexpr std::size_t kMaxRegisterBytes = 1024;

// Returns void so that a handler can write "return Fail(...)" and both answer and leave in one
// statement.
void Fail(httplib::Response& o_res, int i_status, const std::string& i_error, const std::string& i_reason) {
  o_res.status = i_status;
  o_res.set_content(nlohmann::json{{"error", i_error}, {"reason", i_reason}}.dump(), "application/json");
}

// The JSON library's dump throws on a string that is not valid UTF-8; inside a wrapped handler
// that ends as a 500.
void Answer(httplib::Response& o_res, int i_status, const nlohmann::json& i_body) {
  o_res.status = i_status;
  o_res.set_content(i_body.dump(), "application/json");
}

void Limited(httplib::Response& o_res, int i_seconds, const std::string& i_who) {
  Fail(o_res, 429, "rate limited", "too many requests from this " + i_who + "; try again in " + std::to_string(i_seconds) + " s");
  o_res.set_header("Retry-After", std::to_string(i_seconds));
}

// The digest is raw bytes, not hex, and may hold zero bytes, so it must be handled by its length
// and not as a C string.
std::string Sha256(const std::string& i_bytes) {
  std::string digest(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()), reinterpret_cast<const unsigned char*>(i_bytes.data()),
                     i_bytes.size());
  return digest;
}

// What the re-run depends on, and nothing the sender may write freely (the player's name, the
// date of a normal game, the mode, the engine clock's start): one game, one key, whatever its
// header says.
std::string GameKey(const Replay& i_replay) {
  // Fields not copied keep the values of a fresh Replay and so are the same for every game.
  // Changing the copied fields or the encoding changes the key of games already stored, and a
  // resent game would no longer match by it.
  Replay game;
  game.rulesVersion = i_replay.rulesVersion;
  game.seed = i_replay.seed;
  game.events = i_replay.events;
  game.hashes = i_replay.hashes;
  game.result = i_replay.result;
  // A daily game's date still counts through its seed, which Submit checks against DailySeed.
  game.date.clear();
  game.mode.clear();
  return Sha256(game.Encode());
}

// Top, Rank and Around all send this shape, so a renamed key changes all three answers.
nlohmann::json EntryJson(const Entry& i_e) {
  return {{"rank", i_e.rank},     {"player", i_e.player},        {"name", i_e.name}, {"score", i_e.score}, {"level", i_e.level},
          {"replay", i_e.replay}, {"finishedAt", i_e.finishedAt}};
}

// The moment as PostgreSQL reads it, to the microsecond.
std::string TimestampText(std::chrono::system_clock::time_point i_time) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(i_time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
  std::tm tm{};
  // gmtime_r fills the caller's own tm, so handlers on several threads do not share a buffer, and
  // it gives UTC, which the +00 at the end of the text states.
  gmtime_r(&seconds, &tm);
  char text[48];
  // The fraction is padded to six digits: 1,000,042 microseconds are second 1 and a remainder of
  // 42, written ":01.000042". Without the padding it would read as .42.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%06lld+00", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<long long>(micros % 1000000));
  return text;
}

// A quote or a backslash would break the quoted label value in the metrics text, so each becomes
// an underscore. A newline passes unchanged, so route names must not contain one.
std::string Label(std::string_view i_text) {
  std::string out;
  for (char c : i_text) out += (c == '"' || c == '\\') ? '_' : c;
  return out;
}

}  // namespace

// Each limiter's burst equals its rate per minute. With 20 per minute a player may send 20 at once
// and then gains one more every 3 seconds. A rate of zero or less turns that limiter off. The
// store and the pool are held by reference and must outlive the Api.
Api::Api(Store& io_store, VerifyPool& io_pool, ApiOptions i_options)
    : _store(io_store),
      _pool(io_pool),
      _options(i_options),
      _players(i_options.playerPerMinute, i_options.playerPerMinute),
      _addresses(i_options.addressPerMinute, i_options.addressPerMinute) {}

void Api::Install(httplib::Server& io_server) {
  // Each route counted by its name and answer; a database that cannot be reached is a 503 the
  // caller can retry, anything unforeseen a 500 that names no secret.
  const auto route = [this](const char* i_name, void (Api::*i_handler)(const httplib::Request&, httplib::Response&)) {
    // Only the pointer to the name is captured, so it has to be a string literal or something else
    // that lives as long as the server.
    return [this, i_name, i_handler](const httplib::Request& i_req, httplib::Response& o_res) {
      try {
        (this->*i_handler)(i_req, o_res);
      } catch (const Unavailable& e) {
        Fail(o_res, 503, "unavailable", std::string(e.what()) + "; try again");
        o_res.set_header("Retry-After", "1");
        std::fprintf(stderr, "wordfuse-server: %s %s: %s\n", i_req.method.c_str(), i_name, e.what());
      } catch (const std::exception& e) {
        // The caller gets a fixed sentence; the exception's own text goes to stderr only.
        Fail(o_res, 500, "internal", "the server failed to answer");
        std::fprintf(stderr, "wordfuse-server: %s %s failed: %s\n", i_req.method.c_str(), i_name, e.what());
      }
      // Taken only after the handler has returned or thrown: Submit locks this same mutex, which
      // is not recursive, and the status counted must be the final one.
      std::lock_guard lock(_metricsMutex);
      ++_requests[{i_name, o_res.status}];
    };
  };
  // The browser build calls the API from the page's own origin: every answer may be read by any
  // page (a bearer token, no cookie, rides on each request, so no page gains anything it does not
  // already hold), and a request's preflight is answered without touching the store.
  io_server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
  io_server.Options(R"(/v1/.*)", [](const httplib::Request&, httplib::Response& o_res) {
    o_res.status = 204;
    o_res.set_header("Access-Control-Allow-Methods", "GET, POST");
    o_res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
    // In seconds: a browser may reuse the preflight's answer for ten minutes.
    o_res.set_header("Access-Control-Max-Age", "600");
  });
  io_server.Post("/v1/players", route("players", &Api::Register));
  io_server.Post("/v1/scores", route("scores", &Api::Submit));
  // The handlers read the captures by position: the board or replay id is matches[1] and the
  // player is matches[2]. A new route using BoardOf or PlayerOf has to keep that order.
  io_server.Get(R"(/v1/boards/([^/]+)/top)", route("top", &Api::Top));
  io_server.Get(R"(/v1/boards/([^/]+)/rank/([^/]+))", route("rank", &Api::Rank));
  io_server.Get(R"(/v1/boards/([^/]+)/around/([^/]+))", route("around", &Api::Around));
  io_server.Get(R"(/v1/replays/([^/]+))", route("replays", &Api::ReplayFile));
  // Health checks and metrics scrapes do not go through route, so they do not appear in the
  // request counts.
  io_server.Get("/healthz", [](const httplib::Request&, httplib::Response& o_res) { Answer(o_res, 200, {{"ok", true}}); });
  io_server.Get("/metrics", [this](const httplib::Request&, httplib::Response& o_res) {
    o_res.set_content(Metrics(), "text/plain; version=0.0.4");
  });
  // What cpp-httplib answers itself (an unknown path, a body over the limit) gets the API's
  // error body too.
  io_server.set_error_handler([](const httplib::Request&, httplib::Response& o_res) {
    // The library also calls this for errors the handlers answered themselves. Their body is
    // already set and must stay, or "no board" would turn into "no such resource".
    if (!o_res.body.empty()) return;
    switch (o_res.status) {
      case 404: Fail(o_res, 404, "not found", "no such resource"); break;
      case 413: Fail(o_res, 413, "too large", "the body is over the limit (64 KB for a replay)"); break;
      default: Fail(o_res, o_res.status, "bad request", "the request could not be read"); break;
    }
  });
}

void Api::Register(const httplib::Request& i_req, httplib::Response& o_res) {
  // Take returns 0 to go ahead, else the seconds to wait. Submit draws on the same address
  // buckets, and a request counts even if it is refused further down.
  if (int wait = _addresses.Take(i_req.remote_addr)) return Limited(o_res, wait, "address");
  if (i_req.body.size() > kMaxRegisterBytes) return Fail(o_res, 413, "too large", "a registration is at most 1 KB");
  // With exceptions turned off, broken JSON gives a discarded value that is not an object, so it
  // ends as a 422 below and not as a 500.
  const nlohmann::json body = nlohmann::json::parse(i_req.body, nullptr, false);
  // The order matters: on a const object, operator[] with a missing key is undefined behaviour, so
  // contains has to come first.
  if (!body.is_object() || !body.contains("name") || !body["name"].is_string())
    return Fail(o_res, 422, "bad name", "the body is {\"name\": \"…\"}");
  const std::string name = body["name"].get<std::string>();
  if (const std::string problem = NameProblem(name); !problem.empty()) return Fail(o_res, 422, "bad name", problem);
  unsigned char token[32];
  randombytes_buf(token, sizeof token);
  const std::string tokenHex = Hex(token, sizeof token);
  std::string hash(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(reinterpret_cast<unsigned char*>(hash.data()), token, sizeof token);
  // Unlike a plain memset on a buffer that is not read again, sodium_memzero is not optimised
  // away.
  sodium_memzero(token, sizeof token);
  // The store's answer alone decides whether the name is taken; a separate look-up before it would
  // leave a gap for a second registration.
  const std::optional<std::int64_t> id = _store.AddPlayer(name, NameKey(name), hash);
  if (!id) return Fail(o_res, 409, "name taken", "another player has this name");
  // The store was given only the hash, so this answer is the player's one chance to learn the
  // token.
  Answer(o_res, 201, {{"player", *id}, {"name", name}, {"token", tokenHex}});
}

void Api::Submit(const httplib::Request& i_req, httplib::Response& o_res) {
  const auto start = std::chrono::steady_clock::now();
  if (int wait = _addresses.Take(i_req.remote_addr)) return Limited(o_res, wait, "address");
  if (i_req.body.size() > 64 * 1024) return Fail(o_res, 413, "too large", "a replay is at most 64 KB");
  const std::optional<std::string> token = BearerToken(i_req.get_header_value("Authorization"));
  if (!token) return Fail(o_res, 401, "unauthorized", "the request needs Authorization: Bearer and the player's token");
  // Register hashed the token's raw bytes, so the text is decoded before hashing; a hash of the
  // text itself would match no player.
  const std::string hash = Sha256(*TokenBytes(*token));
  const std::optional<Player> player = _store.PlayerOfToken(hash);
  if (!player) return Fail(o_res, 401, "unauthorized", "the token is not a player's");
  // The player's budget can be charged only now that the token has named the player; the address
  // has already paid for the request.
  if (int wait = _players.Take(std::to_string(player->id))) return Limited(o_res, wait, "player");

  const std::string digest = Sha256(i_req.body);
  // Carries the stored replay's id as well, which Fail has no field for.
  const auto duplicate = [&](std::int64_t i_replay) {
    Answer(o_res, 409, {{"error", "duplicate"}, {"reason", "this game is already stored"}, {"replay", i_replay}});
  };
  const std::optional<Replay> replay = Replay::Decode(i_req.body);
  const std::string gameKey = replay ? GameKey(*replay) : digest;
  // Looked up before the file is judged, so a game already stored is answered with its id even
  // when its daily date has passed since, and no second re-run is spent on it. A body that does
  // not decode has only its digest to go by.
  if (const std::optional<std::int64_t> known = _store.ReplayOf(digest, gameKey)) return duplicate(*known);
  if (!replay) return Fail(o_res, 422, "invalid replay", "bad file");
  if (replay->mode == kModePractice) return Fail(o_res, 422, "invalid replay", "practice games are not ranked");
  if (replay->mode != kModeNormal && replay->mode != kModeDaily) return Fail(o_res, 422, "invalid replay", "bad file");
  // Read once for the daily check, the week's board and the stored time. A second reading after
  // the re-run could fall on the other side of midnight.
  const auto now = std::chrono::system_clock::now();
  const std::time_t nowSeconds = std::chrono::system_clock::to_time_t(now);
  const bool daily = replay->mode == kModeDaily;
  if (daily) {
    const std::string today = DayOf(nowSeconds);
    // The remainder is the second of the UTC day. With 30 minutes of grace the limit is 1800:
    // 00:29:59 gives 1799 and passes, 00:30:00 gives 1800 and does not.
    const bool lateYesterday = replay->date == DayBefore(today) && nowSeconds % 86400 < _options.dailyGraceMinutes * 60;
    // The seed must be the one belonging to the date, so a game played on another seed cannot
    // enter that day's board.
    if (!IsDate(replay->date) || replay->seed != DailySeed(replay->date) || (replay->date != today && !lateYesterday))
      return Fail(o_res, 422, "invalid replay", "not today's daily board");
    // Saves a re-run for a daily that could not be stored; the store decides again below, for two
    // submissions that overlap.
    if (_store.DailyPlayed(player->id, replay->date)) return Fail(o_res, 422, "invalid replay", "daily already played");
  }

  const Verdict verdict = _pool.Verify(i_req.body);
  {
    std::lock_guard lock(_metricsMutex);
    // Indexed by the number of Verdict::Kind, so the order must follow that enum. Metrics lists
    // the same names, and a new outcome has to be added in both places.
    static constexpr const char* kOutcome[] = {"valid", "invalid", "timeout", "failed", "busy"};
    ++_verifications[kOutcome[static_cast<int>(verdict.kind)]];
    // A busy verdict means no re-run took place, so it adds no time.
    if (verdict.kind != Verdict::Kind::Busy) _verifySeconds += verdict.seconds;
  }
  switch (verdict.kind) {
    case Verdict::Kind::Valid: break;
    case Verdict::Kind::Invalid: return Fail(o_res, 422, "invalid replay", verdict.reason);
    case Verdict::Kind::TimedOut: return Fail(o_res, 422, "invalid replay", "the re-run took longer than its time budget");
    case Verdict::Kind::Failed: return Fail(o_res, 422, "invalid replay", "the re-run failed");
    // The replay itself was not judged, so this is a 503 to retry and not a 422 like the other
    // refusals.
    case Verdict::Kind::Busy:
      Fail(o_res, 503, "busy", "too many replays are waiting for their check; try again");
      o_res.set_header("Retry-After", "5");
      return;
  }

  Submission s;
  s.player = player->id;
  s.sha256 = digest;
  s.gameKey = gameKey;
  s.bytes = i_req.body;
  s.rulesVersion = RulesVersionText(replay->rulesVersion);
  s.seed = std::to_string(replay->seed);
  // A normal game's date has not been checked up to here; a malformed one is stored as empty and
  // does not refuse the game.
  s.gameDate = IsDate(replay->date) ? replay->date : std::string();
  s.mode = replay->mode;
  // Score and level are what the re-run came to, while letters and game time are taken from the
  // replay's own result.
  s.score = verdict.score;
  s.level = verdict.level;
  s.letters = replay->result.letters;
  s.gameTime = replay->result.gameTime;
  s.verifySeconds = verdict.seconds;
  s.finishedAt = TimestampText(now);
  // The week follows the time of submission and the daily board the game's own date, so a daily
  // sent in the grace time can count for yesterday's board and a week that has just begun.
  s.boards = {"all", WeekBoardOf(nowSeconds)};
  if (daily) s.boards.push_back("daily-" + replay->date);
  s.daily = daily;
  const Stored stored = _store.Submit(s);
  if (stored.kind == Stored::Kind::Duplicate) {
    // Another request stored the same game after the look-up above, so its id is fetched now; if
    // none is found, the answer goes out without an id.
    if (const std::optional<std::int64_t> known = _store.ReplayOf(digest, gameKey)) return duplicate(*known);
    return Fail(o_res, 409, "duplicate", "this game is already stored");
  }
  if (stored.kind == Stored::Kind::DailyPlayed) return Fail(o_res, 422, "invalid replay", "daily already played");
  nlohmann::json boards = nlohmann::json::object();
  for (const auto& [board, rank] : stored.ranks) boards[board] = {{"rank", rank}};
  Answer(o_res, 201, {{"replay", stored.replay}, {"score", s.score}, {"level", s.level}, {"boards", boards}});
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Only accepted submissions get this far, so the time sum and the count cover the same requests
  // and divide into a mean.
  std::lock_guard lock(_metricsMutex);
  _submitSeconds += total;
  ++_submitted;
}

namespace {

// The board of a path, or an answer saying it is none.
bool BoardOf(const httplib::Request& i_req, httplib::Response& o_res, std::string& o_board) {
  o_board = i_req.matches[1];
  if (IsBoardName(o_board)) return true;
  Fail(o_res, 404, "no board", "boards are all, daily-YYYY-MM-DD and week-YYYY-Www");
  return false;
}

// On false the 404 is already written and o_player is untouched, so the caller only has to return.
bool PlayerOf(const httplib::Request& i_req, httplib::Response& o_res, std::int64_t& o_player) {
  const std::optional<std::int64_t> id = ParseCount(std::string(i_req.matches[2]), 1, INT64_MAX);
  if (id) o_player = *id;
  else Fail(o_res, 404, "no player", "a player is a whole number");
  return id.has_value();
}

// An optional count from the query string, within bounds.
bool CountOf(const httplib::Request& i_req, httplib::Response& o_res, const char* i_key, int i_min, int i_max, int& io_value) {
  // A missing parameter is no error: the caller's default stays in io_value.
  if (!i_req.has_param(i_key)) return true;
  const std::optional<std::int64_t> v = ParseCount(i_req.get_param_value(i_key), i_min, i_max);
  // The cast cannot overflow, since both bounds are ints.
  if (v) io_value = static_cast<int>(*v);
  else
    Fail(o_res, 400, "bad request",
         std::string(i_key) + " is a whole number from " + std::to_string(i_min) + " to " + std::to_string(i_max));
  return v.has_value();
}

}  // namespace

void Api::Top(const httplib::Request& i_req, httplib::Response& o_res) {
  std::string board;
  int limit = 10;
  // The checks stop at the first failure, so only one error is written. Without a limit 10 entries
  // are asked for; 0 or 101 is a 400.
  if (!BoardOf(i_req, o_res, board) || !CountOf(i_req, o_res, "limit", 1, 100, limit)) return;
  // Made an array from the start, so a board without entries is sent as [] and not as null.
  nlohmann::json entries = nlohmann::json::array();
  for (const Entry& e : _store.Top(board, limit)) entries.push_back(EntryJson(e));
  Answer(o_res, 200, {{"board", board}, {"entries", entries}});
}

void Api::Rank(const httplib::Request& i_req, httplib::Response& o_res) {
  std::string board;
  std::int64_t player = 0;
  if (!BoardOf(i_req, o_res, board) || !PlayerOf(i_req, o_res, player)) return;
  const std::optional<Entry> e = _store.Rank(board, player);
  if (!e) return Fail(o_res, 404, "no score", "the player has no score on this board");
  Answer(o_res, 200, {{"board", board}, {"entry", EntryJson(*e)}});
}

void Api::Around(const httplib::Request& i_req, httplib::Response& o_res) {
  std::string board;
  std::int64_t player = 0;
  int n = 5;
  if (!BoardOf(i_req, o_res, board) || !PlayerOf(i_req, o_res, player) || !CountOf(i_req, o_res, "n", 1, 25, n)) return;
  const std::vector<Entry> around = _store.Around(board, player, n);
  // An empty result is a 404 here, while Top answers 200 with an empty list for a board without
  // scores.
  if (around.empty()) return Fail(o_res, 404, "no score", "the player has no score on this board");
  nlohmann::json entries = nlohmann::json::array();
  for (const Entry& e : around) entries.push_back(EntryJson(e));
  Answer(o_res, 200, {{"board", board}, {"entries", entries}});
}

void Api::ReplayFile(const httplib::Request& i_req, httplib::Response& o_res) {
  const std::optional<std::int64_t> id = ParseCount(std::string(i_req.matches[1]), 1, INT64_MAX);
  // An id that is not a positive whole number never reaches the store and gets the same 404 as an
  // unknown one.
  const std::optional<std::string> bytes = id ? _store.ReplayBytes(*id) : std::nullopt;
  if (!bytes) return Fail(o_res, 404, "no replay", "no replay has this id");
  o_res.status = 200;
  o_res.set_content(*bytes, "application/octet-stream");
}

std::string Api::Metrics() const {
  std::ostringstream out;
  // Held to the end, so the counters in one answer belong together; handlers wait to add theirs
  // meanwhile.
  std::lock_guard lock(_metricsMutex);
  out << "# HELP wordfuse_requests_total Requests answered, by route and status.\n"
         "# TYPE wordfuse_requests_total counter\n";
  for (const auto& [key, n] : _requests)
    out << "wordfuse_requests_total{route=\"" << Label(key.first) << "\",status=\"" << key.second << "\"} " << n << "\n";
  out << "# HELP wordfuse_verifications_total Replays re-run, by outcome.\n"
         "# TYPE wordfuse_verifications_total counter\n";
  for (const char* outcome : {"valid", "invalid", "timeout", "failed", "busy"}) {
    // Outcomes not seen yet are printed as 0, so all five series exist from the first scrape. The
    // request counts differ: a route and status pair appears only once it has occurred.
    const auto it = _verifications.find(outcome);
    out << "wordfuse_verifications_total{outcome=\"" << outcome << "\"} " << (it == _verifications.end() ? 0 : it->second)
        << "\n";
  }
  out << "# HELP wordfuse_verification_seconds_total Wall time of the re-runs.\n"
         "# TYPE wordfuse_verification_seconds_total counter\n"
         "wordfuse_verification_seconds_total "
      << _verifySeconds << "\n"
      << "# HELP wordfuse_submission_seconds_total Wall time of accepted submissions, re-run included.\n"
         "# TYPE wordfuse_submission_seconds_total counter\n"
         "wordfuse_submission_seconds_total "
      << _submitSeconds << "\n"
      << "# HELP wordfuse_submissions_accepted_total Submissions stored.\n"
         "# TYPE wordfuse_submissions_accepted_total counter\n"
         "wordfuse_submissions_accepted_total "
      << _submitted << "\n"
      << "# HELP wordfuse_verification_queue_length Replays waiting for a worker.\n"
         "# TYPE wordfuse_verification_queue_length gauge\n"
         "wordfuse_verification_queue_length "
      << _pool.Queued() << "\n"
      << "# HELP wordfuse_verifications_running Replays being re-run now.\n"
         "# TYPE wordfuse_verifications_running gauge\n"
         "wordfuse_verifications_running "
      << _pool.Running() << "\n";
  return out.str();
}

}  // namespace wf::server
