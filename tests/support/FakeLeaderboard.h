// A test double of the leaderboard server on loopback (cpp-httplib): players, score submissions
// and the board reads, as the game's client calls them, with no database and no re-run of the
// replays (a replay that decodes is taken at its own result). A test can seed board rows, make
// it refuse a replay, answer 503, or store a submission and lose its answer, and can count what
// it was sent.
#pragma once

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Replay.h"

namespace wf::test {

// Runs an HTTP server on its own thread and answers from in-memory maps, so a test can drive a
// client over a real socket. A registration hands out a player id and a token; a score post turns
// that token back into the player, decodes the replay and puts its result on the board "all",
// which the board reads then serve. Handlers and the test's own calls share this state under one
// mutex. The constructor returns once the server is running or the bind has failed, and the
// destructor stops it and joins the thread.
class FakeLeaderboard {
 public:
  struct Row {
    std::int64_t player = 0;
    std::string name;
    std::int64_t score = 0;
    std::int32_t level = 1;
  };
  // The mode touches score posts only; registrations and board reads answer in each mode.
  // Unavailable lasts until SetMode changes it, while LoseAnswer goes back to Normal after one
  // stored replay.
  enum class Mode { Normal, Unavailable, LoseAnswer };

  // Listens on a free loopback port, or on the one given (a server started again where the
  // client already points).
  explicit FakeLeaderboard(int i_port = 0) {
    Routes();
    // Binding apart from listening makes the port known before the thread starts. A failed bind
    // leaves -1, and then neither the thread nor the wait below runs.
    if (i_port > 0) _port = _server.bind_to_port("127.0.0.1", i_port) ? i_port : -1;
    else _port = _server.bind_to_any_port("127.0.0.1");
    if (_port > 0) _thread = std::thread([this] { _server.listen_after_bind(); });
    // Requests wait in the listening socket's backlog meanwhile; stop() needs the loop running.
    while (_port > 0 && !_server.is_running()) std::this_thread::yield();
  }
  ~FakeLeaderboard() { Stop(); }
  void Stop() {
    // Held reads must be let go first: a handler still waiting would keep the server loop from
    // ending, and the join would hang.
    Hold(false);
    _server.stop();
    // The check lets Stop run again from the destructor after a test has called it, and covers a
    // server that never bound.
    if (_thread.joinable()) _thread.join();
  }

  int Port() const { return _port; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

  void SetMode(Mode i_mode) {
    std::lock_guard lock(_mutex);
    _mode = i_mode;
  }
  // While held, the board reads wait unanswered: a server that has gone silent.
  void Hold(bool i_held) {
    {
      std::lock_guard lock(_mutex);
      _held = i_held;
    }
    _release.notify_all();
  }
  // Lets a test wait until a read has really arrived. The handler keeps the mutex from the count
  // until its wait gives it up, so a count above zero is not seen too early.
  int WaitingReads() const {
    std::lock_guard lock(_mutex);
    return _waitingReads;
  }
  // The next replays are refused with this reason (empty: taken).
  void Refuse(std::string i_reason) {
    std::lock_guard lock(_mutex);
    _refuse = std::move(i_reason);
  }
  void Seed(const std::string& i_board, Row i_row) {
    std::lock_guard lock(_mutex);
    // Keeps later registrations off seeded ids: after seeding player 7 on a new server, the next
    // one to register gets 8.
    if (i_row.player >= _nextPlayer) _nextPlayer = i_row.player + 1;
    // The seeded name now counts as taken for registrations. No token is made, so seeding alone
    // does not let the player post scores.
    _names[i_row.player] = i_row.name;
    Put(i_board, i_row);
  }
  int Registrations() const {
    std::lock_guard lock(_mutex);
    return _registrations;
  }
  int ScorePosts() const {
    std::lock_guard lock(_mutex);
    return _scorePosts;
  }
  // Replays stored, each once.
  std::size_t Stored() const {
    std::lock_guard lock(_mutex);
    return _stored.size();
  }
  // Whole Authorization values in order of arrival, prefix included; a post without the header
  // adds an empty string.
  std::vector<std::string> Bearers() const {
    std::lock_guard lock(_mutex);
    return _bearers;
  }

 private:
  static void Error(httplib::Response& o_res, int i_status, const std::string& i_code, const std::string& i_reason) {
    o_res.status = i_status;
    o_res.set_content(nlohmann::json{{"error", i_code}, {"reason", i_reason}}.dump(), "application/json");
  }
  static bool NameShaped(const std::string& i_name) {
    if (i_name.size() < 3 || i_name.size() > 20) return false;
    // The cast matters because isalnum is undefined for negative char values, which bytes above
    // 127 can be.
    return std::all_of(i_name.begin(), i_name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_'; });
  }
  static std::string Lower(std::string i_text) {
    for (char& c : i_text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return i_text;
  }
  // Keeps one row per player, the best, sorted by falling score. The caller must hold the mutex.
  // An equal score leaves the old row, and the stable sort leaves ties to whoever reached the
  // score first.
  void Put(const std::string& i_board, const Row& i_row) {
    std::vector<Row>& rows = _boards[i_board];
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.player == i_row.player; });
    if (it == rows.end()) rows.push_back(i_row);
    else if (it->score < i_row.score) *it = i_row;
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
  }
  nlohmann::json EntryJson(const Row& i_row, std::size_t i_index) const {
    return {{"rank", i_index + 1},
            {"player", i_row.player},
            {"name", i_row.name},
            {"score", i_row.score},
            {"level", i_row.level},
            {"replay", 1},
            {"finishedAt", "2027-01-05T10:00:00Z"}};
  }

  void Routes() {
    _server.Post("/v1/players", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(_mutex);
      // With exceptions off, malformed JSON gives a discarded value that fails is_object and so
      // ends in the same 422. The contains test must come before the lookup, since a const json
      // may not be indexed by a missing key.
      const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
      if (!body.is_object() || !body.contains("name") || !body["name"].is_string() ||
          !NameShaped(body["name"].get<std::string>()))
        return Error(res, 422, "bad name", "Names are 3 to 20 letters, digits, spaces, - or _");
      const std::string name = body["name"].get<std::string>();
      for (const auto& [id, taken] : _names)
        if (Lower(taken) == Lower(name)) return Error(res, 409, "name taken", "That name is taken");
      const std::int64_t id = _nextPlayer++;
      std::string token;
      // The token follows from the id alone, so runs repeat: id 1 starts with index 31 % 16 = 15,
      // then 38 % 16 = 6, giving "f6".
      for (int i = 0; i < 64; ++i) token += "0123456789abcdef"[(id * 31 + i * 7) % 16];
      _names[id] = name;
      _tokens[token] = id;
      ++_registrations;
      res.status = 201;
      res.set_content(nlohmann::json{{"player", id}, {"name", name}, {"token", token}}.dump(), "application/json");
    });
    _server.Post("/v1/scores", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(_mutex);
      ++_scorePosts;
      const std::string auth = req.get_header_value("Authorization");
      // Counted and recorded before any check, so refused and 503 attempts show up too.
      _bearers.push_back(auth);
      if (_mode == Mode::Unavailable) return Error(res, 503, "unavailable", "Down for maintenance");
      const auto player = auth.rfind("Bearer ", 0) == 0 ? _tokens.find(auth.substr(7)) : _tokens.end();
      if (player == _tokens.end()) return Error(res, 401, "bad token", "Unknown token");
      if (req.get_header_value("Content-Type") != "application/octet-stream") return Error(res, 422, "bad file", "bad file");
      if (req.body.size() > 64 * 1024) return Error(res, 413, "too large", "over 64 KB");
      const std::size_t key = std::hash<std::string>{}(req.body);
      // Looked up before decoding and before the refusal, so a replay already stored gets 409 with
      // its first id even while Refuse is set.
      if (const auto it = _stored.find(key); it != _stored.end()) {
        res.status = 409;
        res.set_content(nlohmann::json{{"error", "duplicate"}, {"reason", "already stored"}, {"replay", it->second}}.dump(),
                        "application/json");
        return;
      }
      const auto replay = Replay::Decode(req.body);
      if (!replay) return Error(res, 422, "invalid", "bad file");
      if (replay->mode == "practice") return Error(res, 422, "invalid", "practice games are not ranked");
      // A refused replay is not stored, so the same bytes can be taken once the reason is cleared.
      if (!_refuse.empty()) return Error(res, 422, "invalid", _refuse);
      // Taken before the insert, which would raise the size; nothing is erased, so ids run 1, 2,
      // 3.
      const std::int64_t id = static_cast<std::int64_t>(_stored.size()) + 1;
      _stored[key] = id;
      const Row row{player->second, _names[player->second], replay->result.score, replay->result.level};
      Put("all", row);
      if (_mode == Mode::LoseAnswer) {
        // The replay is already stored and ranked here, so the client's retry meets the 409 above.
        _mode = Mode::Normal;
        return Error(res, 502, "bad gateway", "the answer was lost");
      }
      res.status = 201;
      res.set_content(
          nlohmann::json{{"replay", id}, {"score", row.score}, {"level", row.level}, {"boards", {{"all", {{"rank", 1}}}}}}.dump(),
          "application/json");
    });
    _server.Get(R"(/v1/boards/([A-Za-z0-9-]+)/top)", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(_mutex);
      ++_waitingReads;
      // Waiting releases the mutex, so other requests and Hold(false) still get through.
      _release.wait(lock, [this] { return !_held; });
      --_waitingReads;
      const int limit = req.has_param("limit") ? std::stoi(req.get_param_value("limit")) : 10;
      // A board not seen before is created empty here and answers with no entries, not with an
      // error.
      const std::vector<Row>& rows = _boards[req.matches[1]];
      nlohmann::json entries = nlohmann::json::array();
      for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) < limit; ++i) entries.push_back(EntryJson(rows[i], i));
      res.set_content(nlohmann::json{{"board", req.matches[1]}, {"entries", entries}}.dump(), "application/json");
    });
    _server.Get(R"(/v1/boards/([A-Za-z0-9-]+)/around/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(_mutex);
      const int n = req.has_param("n") ? std::stoi(req.get_param_value("n")) : 5;
      const std::vector<Row>& rows = _boards[req.matches[1]];
      const std::int64_t player = std::stoll(req.matches[2]);
      const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.player == player; });
      if (it == rows.end()) return Error(res, 404, "not found", "No score on this board");
      const auto at = static_cast<int>(it - rows.begin());
      nlohmann::json entries = nlohmann::json::array();
      // Clamped to the board in signed arithmetic, as at - n can go negative: index 1 with n = 5
      // on 4 rows gives 0 to 3, ranks 1 to 4.
      for (int i = std::max(0, at - n); i <= std::min(static_cast<int>(rows.size()) - 1, at + n); ++i)
        entries.push_back(EntryJson(rows[static_cast<std::size_t>(i)], static_cast<std::size_t>(i)));
      res.set_content(nlohmann::json{{"board", req.matches[1]}, {"entries", entries}}.dump(), "application/json");
    });
  }

  httplib::Server _server;
  std::thread _thread;
  int _port = -1;
  // Guards the fields below it; _port needs no lock, being set before the server thread starts.
  mutable std::mutex _mutex;
  std::condition_variable _release;
  bool _held = false;
  int _waitingReads = 0;
  Mode _mode = Mode::Normal;
  std::string _refuse;
  std::int64_t _nextPlayer = 1;
  std::map<std::int64_t, std::string> _names;
  std::map<std::string, std::int64_t> _tokens;
  // Replay ids by the hash of the posted body.
  std::map<std::size_t, std::int64_t> _stored;
  std::map<std::string, std::vector<Row>> _boards;
  int _registrations = 0;
  int _scorePosts = 0;
  std::vector<std::string> _bearers;
};

}  // namespace wf::test
