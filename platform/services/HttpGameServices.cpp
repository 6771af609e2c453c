/*
 * Plays the game-services role against an online server: it registers a player, submits replays
 * from an outbox folder and loads boards for the leaderboard screen. Requests go through Send to
 * the transport; their answers, and calls put off with Later, arrive through Deliver, which Poll
 * runs once a frame, or at once when no engine exists. _credentials decides whether the outbox may
 * move, _sending keeps one submission out at a time, and _boardGeneration makes answers for a
 * closed or reloaded board fall away.
 */
#include "platform/services/HttpGameServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RunState.h"
#include "platform/SaveStore.h"
#include "platform/Scheduler.h"
#include "platform/services/HttpLeaderboardScreen.h"
#include "platform/services/NamePanel.h"
#include "platform/services/ServiceSwitch.h"

namespace wf {
namespace {

// The fixed width matters: QueueFiles sorts names as text, which matches number order only when
// the numbers are equally long.
constexpr std::size_t kQueueDigits = 8;
constexpr std::size_t kMaxUrlBytes = 256;
constexpr std::size_t kMaxTokenBytes = 128;
constexpr std::size_t kMaxNameBytes = 64;
// Bounds on what is accepted from the server or from disk, whatever the other side sends.
constexpr std::size_t kMaxEntries = 100;

// Counts the runs: a poll scheduled in an earlier run went with that run's scheduler.
std::uint64_t g_run = 0;

// Writes a file whole or not at all: a temporary file with the mode asked for, synced, renamed.
bool WriteWhole(const std::filesystem::path& i_file, const std::string& i_bytes, mode_t i_mode) {
  // Beside the target, so the rename stays within one file system and replaces the old file in one
  // step.
  const std::filesystem::path temp = i_file.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, i_mode);
  if (fd < 0) return false;
  // A file left over from before keeps its old mode through O_CREAT: it is set again.
  bool ok = ::fchmod(fd, i_mode) == 0;
  // write may take only part of the bytes, so the loop goes on from where the last call stopped.
  std::size_t done = 0;
  while (ok && done < i_bytes.size()) {
    const ssize_t n = ::write(fd, i_bytes.data() + done, i_bytes.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  ok = ::fsync(fd) == 0 && ok;
  // The call stands before "&& ok" so that the descriptor is closed even after an earlier failure.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), i_file.c_str()) == 0;
  // On failure only the temporary file goes; an earlier version of the target stays as it was.
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
  }
  return ok;
}

// Reads a file of at most i_limit bytes. Missing, larger, irregular or unreadable files give
// nullopt, while an empty file gives an empty string, so callers must tell the two apart.
std::optional<std::string> ReadBounded(const std::filesystem::path& i_file, std::size_t i_limit) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(i_file, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(i_file, ec);
  if (ec || size > i_limit) return std::nullopt;
  std::ifstream in(i_file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

// Accepts exactly eight digits and the ending: "00000012.wfr" passes, while "00000012.wfr.tmp",
// which an interrupted WriteWhole can leave, does not.
bool IsQueueName(const std::string& i_name) {
  if (i_name.size() != kQueueDigits + 4 || i_name.compare(kQueueDigits, 4, ".wfr") != 0) return false;
  return std::all_of(i_name.begin(), i_name.begin() + kQueueDigits, [](char c) { return c >= '0' && c <= '9'; });
}

// The last argument of parse turns exceptions off, so bad text comes back as a discarded value.
// Arrays and bare values are refused too, which lets callers use find on the result.
std::optional<nlohmann::json> ParseObject(const std::string& i_body) {
  nlohmann::json j = nlohmann::json::parse(i_body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

// The reason of an error body, bounded; empty when the body has none.
std::string ReasonOf(const HttpResponse& i_response) {
  const auto j = ParseObject(i_response.body);
  if (!j) return "";
  const auto it = j->find("reason");
  if (it == j->end() || !it->is_string()) return "";
  std::string reason = it->get<std::string>();
  if (reason.size() > 200) reason.resize(200);
  // Control characters become spaces, so a server's text cannot break a log line or the panel's
  // message.
  for (char& c : reason)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return reason;
}

// Takes whole numbers only: 3 passes, while 3.0 and "3" give nullopt like a missing key.
std::optional<std::int64_t> IntField(const nlohmann::json& i_object, const char* i_key) {
  const auto it = i_object.find(i_key);
  if (it == i_object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

// Rank, player, score and name are required, and an entry lacking one is refused whole. Level and
// replay are optional and fall back to 0, which WatchReplay takes as nothing to fetch.
std::optional<HttpGameServices::Entry> EntryOf(const nlohmann::json& i_entry) {
  if (!i_entry.is_object()) return std::nullopt;
  HttpGameServices::Entry e;
  const auto rank = IntField(i_entry, "rank");
  const auto player = IntField(i_entry, "player");
  const auto score = IntField(i_entry, "score");
  const auto name = i_entry.find("name");
  if (!rank || !player || !score || name == i_entry.end() || !name->is_string()) return std::nullopt;
  e.rank = *rank;
  e.player = *player;
  e.score = *score;
  // Clamped while still 64 bits wide, before the narrowing cast: 5000 becomes 999 and -3 becomes
  // 0.
  e.level = static_cast<std::int32_t>(std::clamp<std::int64_t>(IntField(i_entry, "level").value_or(0), 0, 999));
  e.replay = std::max<std::int64_t>(IntField(i_entry, "replay").value_or(0), 0);
  e.name = name->get<std::string>();
  if (e.name.size() > kMaxNameBytes) e.name.resize(kMaxNameBytes);
  for (char& c : e.name)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return e;
}

// Skips entries that do not read and keeps the others, so one bad row does not empty the board. A
// body without an "entries" array gives an empty list.
std::vector<HttpGameServices::Entry> EntriesOf(const std::string& i_body) {
  std::vector<HttpGameServices::Entry> out;
  const auto j = ParseObject(i_body);
  if (!j) return out;
  const auto list = j->find("entries");
  if (list == j->end() || !list->is_array()) return out;
  for (const auto& item : *list) {
    if (out.size() >= kMaxEntries) break;
    if (auto e = EntryOf(item)) out.push_back(std::move(*e));
  }
  return out;
}

// Days since 1970-01-01 of a civil date (Howard Hinnant's days_from_civil).
long DaysFromCivil(int i_year, int i_month, int i_day) {
  // Counts years from March, which puts the leap day at the year's end. For 1970-01-01: y = 1969,
  // era = 4, yoe = 369, doy = 306, doe = 135080, and 4 * 146097 + 135080 - 719468 = 0.
  const int y = i_year - (i_month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (i_month + (i_month > 2 ? -3 : 9)) + 2) / 5 + i_day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<long>(era) * 146097 + doe - 719468;
}

std::string Two(int i_value) { return (i_value < 10 ? "0" : "") + std::to_string(i_value); }

}  // namespace

// An address that NormalisedUrl refuses leaves _url empty; the object still works, but Send then
// answers each request with an error.
HttpGameServices::HttpGameServices(std::string i_url, std::unique_ptr<HttpTransport> i_transport)
    : _url(NormalisedUrl(i_url)), _transport(std::move(i_transport)) {
  RunState::Register("HttpGameServices polls", [] { ++g_run; });
}

HttpGameServices::~HttpGameServices() {
  // The screen and the panel are game objects, so they are destroyed only while an engine still
  // exists.
  if (Engine::Exists()) {
    if (GameObject* screen = _screen.Get()) screen->Destroy();
    if (GameObject* panel = _namePanel.Get()) panel->Destroy();
  }
}

std::string HttpGameServices::NormalisedUrl(const std::string& i_url) {
  if (i_url.empty() || i_url.size() > kMaxUrlBytes) return "";
  std::string url = i_url;
  while (!url.empty() && url.back() == '/') url.pop_back();
  std::size_t start = 0;
  if (url.rfind("http://", 0) == 0) start = 7;
  else if (url.rfind("https://", 0) == 0) start = 8;
  else return "";
  if (url.size() == start) return "";
  // Host and port only: a path, a query or anything unprintable would change every request.
  for (std::size_t i = start; i < url.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return "";
  }
  return url;
}

void HttpGameServices::Trace(const std::string& i_line) const {
  if (_debugLogging) Debug::Log("[GameServices] " + i_line);
}

void HttpGameServices::Activate() {
  GameServicesClient::Activate();
  Trace("Activated the online game services at " + _url);
  // Signs in silently from the kept file; asking for a name is left to SignIn and AskForName.
  if (!_credentials && LoadCredentials()) Trace("Signed in as player " + std::to_string(_credentials->player));
  if (_credentials) SendQueued();
}

std::optional<std::int64_t> HttpGameServices::Player() const {
  if (!_credentials) return std::nullopt;
  return _credentials->player;
}

// ---- requests ----

void HttpGameServices::Send(HttpRequest i_request, HttpTransport::Done i_done) {
  // With the service switched off or no address, the transport is not used: the caller gets a
  // response with only the error set, through Later, and so handles it like a failed request.
  if (ServiceSwitch::Failing() || _url.empty()) {
    HttpResponse none;
    none.error = _url.empty() ? "no server address" : "the service is unavailable";
    Later([none, done = std::move(i_done)] { done(none); });
    return;
  }
  // Callers give only the path, such as "/v1/scores"; the server's address is put in front here.
  i_request.url = _url + i_request.url;
  _transport->Send(std::move(i_request), std::move(i_done));
  Poll();
}

// Puts a call off to the next delivery. With no engine, Poll delivers at once and the call runs
// before Later returns, so callers must have their state in order first.
void HttpGameServices::Later(std::function<void()> i_call) {
  _later.push_back(std::move(i_call));
  Poll();
}

void HttpGameServices::Deliver() {
  _transport->Deliver();
  // Calls may add calls: those wait for the next delivery, as a next frame's would.
  auto calls = std::move(_later);
  _later.clear();
  for (auto& call : calls) call();
}

void HttpGameServices::Poll() {
  // One call a frame while answers are due: the chain stops when none is, and a new run (whose
  // engine starts with an empty scheduler) starts it again.
  if (!Engine::Exists()) {
    Deliver();
    return;
  }
  // A callback lost with an earlier run leaves _polling true; the differing run number lets the
  // chain start again.
  if (_polling && _runPolled == g_run) return;
  _polling = true;
  _runPolled = g_run;
  Scheduler::NextFrameOfEngine(Scheduler::WithoutEngine::Drop, [this] {
    // Cleared before Deliver so that a call made in there can schedule the next frame itself; the
    // Poll below then finds the chain running and returns.
    _polling = false;
    Deliver();
    if (_transport->Pending() > 0 || !_later.empty()) Poll();
  });
}

void HttpGameServices::Settle() {
  // An answer may send the next request (the outbox goes on): bounded by what can be waiting.
  for (std::size_t round = 0; round < kMaxQueued + 8; ++round) {
    _transport->Settle();
    Deliver();
    if (_transport->Pending() == 0 && _later.empty()) break;
  }
}

// LoadBoard calls this after a board's top list arrives. Kept submissions are not retried on a
// timer: they wait for this, a sign-in, an activation or the next queued game.
void HttpGameServices::OnServerAnswered() {
  // Any answer shows the server is there again: what waits goes out.
  if (_credentials && !_sending && Queued() > 0) SendQueued();
}

// ---- the player ----

bool HttpGameServices::LoadCredentials() {
  const auto bytes = ReadBounded(SaveStore::Folder() / kPlayerFile, kMaxPlayerFileBytes);
  if (!bytes) return false;
  const auto j = ParseObject(*bytes);
  if (!j) {
    Trace("The kept player file does not read: signed out");
    return false;
  }
  const auto server = j->find("server");
  const auto name = j->find("name");
  const auto token = j->find("token");
  const auto player = IntField(*j, "player");
  // The token belongs to the server that issued it, so a file written for another address is not
  // used.
  if (server == j->end() || !server->is_string() || server->get<std::string>() != _url) {
    Trace("The kept player belongs to another server: signed out");
    return false;
  }
  if (!player || *player <= 0 || name == j->end() || !name->is_string() || token == j->end() || !token->is_string() ||
      token->get<std::string>().empty() || token->get<std::string>().size() > kMaxTokenBytes ||
      name->get<std::string>().size() > kMaxNameBytes) {
    Trace("The kept player file is damaged: signed out");
    return false;
  }
  _credentials = Credentials{*player, name->get<std::string>(), token->get<std::string>()};
  return true;
}

bool HttpGameServices::SaveCredentials(const Credentials& i_credentials) {
  const nlohmann::json j = {
      {"server", _url}, {"player", i_credentials.player}, {"name", i_credentials.name}, {"token", i_credentials.token}};
  std::error_code ec;
  std::filesystem::create_directories(SaveStore::Folder(), ec);
  // Readable and writable by the owner alone, as the file holds the token. A folder that could not
  // be made shows up here as a failed write.
  return WriteWhole(SaveStore::Folder() / kPlayerFile, j.dump(), S_IRUSR | S_IWUSR);
}

// Tries the credentials in memory, then the kept file, then the name panel. The answer comes
// through Later on the first two paths and after a refusal, but through the panel's own callbacks
// when one opens; i_done may be empty.
void HttpGameServices::SignIn(std::function<void(bool i_success)> i_done) {
  Trace("Signing in");
  if (!_credentials) LoadCredentials();
  if (_credentials) {
    Trace("Signed in as player " + std::to_string(_credentials->player));
    // Started on each sign-in, so games finished while signed out go out now.
    SendQueued();
    Later([done = std::move(i_done)] {
      if (done) done(true);
    });
    return;
  }
  // Asked once a run: a player who cancelled the panel signs in from the leaderboard's button.
  if (_nameDeclined) {
    Trace("Signed out: the player chose not to sign in");
    Later([done = std::move(i_done)] {
      if (done) done(false);
    });
    return;
  }
  OpenNamePanel(std::move(i_done));
}

void HttpGameServices::AskForName() {
  // Forgets an earlier cancel, since here the player asked for the panel.
  _nameDeclined = false;
  OpenNamePanel(nullptr);
}

// Gives the player an account, or reuses the one already kept without a request. i_done is called
// unchecked, so it must hold a function. On failure it gets the reason to show, or an empty one
// when the server did not answer or answered with an unexpected status; OpenNamePanel then
// supplies its own text.
void HttpGameServices::Register(const std::string& i_name, std::function<void(bool, const std::string&)> i_done) {
  if (!_credentials) LoadCredentials();
  if (_credentials) {
    Trace("Signed in as player " + std::to_string(_credentials->player));
    SendQueued();
    Later([done = std::move(i_done)] { done(true, ""); });
    return;
  }
  Trace("Registering a new player");
  HttpRequest request;
  request.method = "POST";
  request.url = "/v1/players";
  request.contentType = "application/json";
  // The replace handler swaps invalid UTF-8 in the typed name for a substitute character; the
  // default one would throw.
  request.body = nlohmann::json{{"name", i_name}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Send(std::move(request), [this, done = std::move(i_done)](const HttpResponse& r) {
    if (r.status == 201) {
      const auto j = ParseObject(r.body);
      const auto player = j ? IntField(*j, "player") : std::nullopt;
      const auto token = j ? j->find("token") : nlohmann::json::const_iterator{};
      const auto name = j ? j->find("name") : nlohmann::json::const_iterator{};
      // When the body did not parse, player is empty and the test stops there, before token or j
      // is touched.
      if (!player || *player <= 0 || token == j->end() || !token->is_string() || token->get<std::string>().empty() ||
          token->get<std::string>().size() > kMaxTokenBytes) {
        Trace("Registration failed: the server's answer does not read");
        done(false, "The server's answer does not read");
        return;
      }
      // The name kept is the one the server sends back, not the one typed; a missing one becomes
      // empty and does not fail the registration.
      std::string shown = name != j->end() && name->is_string() ? name->get<std::string>() : "";
      if (shown.size() > kMaxNameBytes) shown.resize(kMaxNameBytes);
      const Credentials c{*player, shown, token->get<std::string>()};
      if (!SaveCredentials(c)) Trace("The player could not be kept in the save folder: signed in for this run only");
      // Set before done runs: the panel's finish step may refresh the leaderboard, and LoadBoard
      // asks for the rows around the player only when credentials are there.
      _credentials = c;
      Trace("Registered and signed in as player " + std::to_string(c.player));
      done(true, "");
      SendQueued();
      return;
    }
    // Refusals the player can act on: the server's reason is shown, or a text chosen by status
    // when it gave none.
    if (r.status == 422 || r.status == 409 || r.status == 429) {
      std::string reason = ReasonOf(r);
      if (reason.empty())
        reason = r.status == 409   ? "That name is taken"
                 : r.status == 429 ? "Too many tries: wait a little"
                                   : "That name cannot be used";
      Trace("Registration refused (" + std::to_string(r.status) + "): " + reason);
      done(false, reason);
      return;
    }
    Trace(r.Answered() ? "Registration failed: the server answered " + std::to_string(r.status)
                       : "Registration failed: " + r.error);
    done(false, "");
  });
}

// Callers collect in _signInWaiting and share one panel, so two sign-ins at once ask the player
// once. An empty callback, as AskForName passes, is allowed and skipped later.
void HttpGameServices::OpenNamePanel(std::function<void(bool)> i_done) {
  _signInWaiting.push_back(std::move(i_done));
  if (_namePanel.Get()) return;
  // No panel can open without an engine, so those waiting are told false straight away.
  if (!Engine::Exists()) {
    auto waiting = std::move(_signInWaiting);
    _signInWaiting.clear();
    for (auto& done : waiting)
      if (done) done(false);
    return;
  }
  // Ends the wait for every caller collected so far. The list is moved out and the panel let go
  // before the callbacks run, so one that signs in again starts a fresh list and may open a new
  // panel.
  const auto finish = [this](bool i_success) {
    auto waiting = std::move(_signInWaiting);
    _signInWaiting.clear();
    if (GameObject* panel = _namePanel.Get()) panel->Destroy();
    _namePanel.Reset();
    for (auto& done : waiting)
      if (done) done(i_success);
    if (IsLeaderboardShown()) Refresh();
  };
  NamePanel* panel = NamePanel::Open(
      [this, finish](const std::string& i_name) {
        NamePanel* open = _namePanel.Get() ? _namePanel.Get()->GetComponent<NamePanel>() : nullptr;
        if (open) open->SetBusy(true);
        Register(i_name, [this, finish](bool i_success, const std::string& i_reason) {
          if (i_success) {
            finish(true);
            return;
          }
          // Looked up again because the panel may have gone while the request was out.
          NamePanel* still = _namePanel.Get() ? _namePanel.Get()->GetComponent<NamePanel>() : nullptr;
          if (!still) return;
          // A refused name leaves the panel open and the callers waiting, so the player can try
          // another.
          still->SetBusy(false);
          still->ShowMessage(i_reason.empty() ? "The server cannot be reached: try again later" : i_reason);
        });
      },
      [this, finish] {
        Trace("Sign-in cancelled");
        _nameDeclined = true;
        finish(false);
      });
  _namePanel = panel ? panel->gameObject() : nullptr;
}

// ---- submissions ----

void HttpGameServices::ReportScore(std::int64_t i_score, std::string i_board, std::function<void(bool i_success)> i_done) {
  // A bare score cannot be submitted here, so the answer is false through Later.
  Trace("Score " + std::to_string(i_score) + " for '" + i_board + "' has no replay: the server ranks only replays");
  Later([done = std::move(i_done)] {
    if (done) done(false);
  });
}

void HttpGameServices::ReportGame(std::int64_t i_score, std::string i_board, const std::string& i_mode,
                                  const std::filesystem::path& i_replay, std::function<void(bool i_success)> i_done) {
  (void)i_board;
  // This is what i_done gets: true means that the replay was copied into the outbox, not that the
  // server has ranked it.
  bool queued = false;
  if (i_mode == "practice") {
    Trace("Score " + std::to_string(i_score) + " of a practice game: not submitted");
  } else if (i_replay.empty()) {
    Trace("Score " + std::to_string(i_score) + " has no replay: not submitted");
  } else if (const auto bytes = ReadBounded(i_replay, kMaxReplayBytes); !bytes) {
    Trace("Score " + std::to_string(i_score) + ": the replay " + i_replay.filename().string() +
          " is missing or over 64 KB: not submitted");
  } else if (!(queued = Enqueue(*bytes))) {
    Trace("Score " + std::to_string(i_score) + ": the submission could not be kept in the outbox: not submitted");
  } else {
    Trace("Score " + std::to_string(i_score) + " queued for the server (" + i_replay.filename().string() + ")");
    if (_credentials) SendQueued();
    else Trace("Signed out: the submission waits for a sign-in");
  }
  Later([queued, done = std::move(i_done)] {
    if (done) done(queued);
  });
}

// Lists the waiting submissions, oldest first. A missing folder gives an empty list, and other
// files are passed over. The scan stops once it exceeds kMaxQueued, which is enough for Enqueue to
// refuse.
std::vector<std::filesystem::path> HttpGameServices::QueueFiles() const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  const std::filesystem::path folder = SaveStore::Folder() / kOutbox;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsQueueName(it->path().filename().string())) files.push_back(it->path());
    if (files.size() > kMaxQueued) break;
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::size_t HttpGameServices::Queued() const { return QueueFiles().size(); }

// Copies a replay into the outbox under the next number, or returns false when the outbox is full
// or the file cannot be written.
bool HttpGameServices::Enqueue(const std::string& i_bytes) {
  const std::vector<std::filesystem::path> files = QueueFiles();
  if (files.size() >= kMaxQueued) return false;
  std::uint32_t next = 1;
  // One above the highest number waiting: after "00000007.wfr" comes "00000008.wfr". An empty
  // outbox starts at 1 again.
  if (!files.empty()) next = static_cast<std::uint32_t>(std::stoul(files.back().filename().string().substr(0, kQueueDigits))) + 1;
  // A ninth digit would fail IsQueueName and make the padding length below wrap around.
  if (next > 99999999u) return false;
  const std::filesystem::path folder = SaveStore::Folder() / kOutbox;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return false;
  std::string name = std::to_string(next);
  name = std::string(kQueueDigits - name.size(), '0') + name + ".wfr";
  return WriteWhole(folder / name, i_bytes, S_IRUSR | S_IWUSR);
}

// Submits the oldest file and returns; OnSubmitAnswer calls it again for the next one. Calling it
// at any time is harmless: it does nothing while a submission is out, when signed out or with an
// empty outbox.
void HttpGameServices::SendQueued() {
  if (_sending || !_credentials) return;
  const std::vector<std::filesystem::path> files = QueueFiles();
  if (files.empty()) return;
  const std::filesystem::path file = files.front();
  const auto bytes = ReadBounded(file, kMaxReplayBytes);
  // A file that cannot be read would block those behind it, so it is removed and the next one
  // tried.
  if (!bytes) {
    Trace("Submission " + file.filename().string() + " does not read: dropped");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    SendQueued();
    return;
  }
  HttpRequest request;
  request.method = "POST";
  request.url = "/v1/scores";
  request.contentType = "application/octet-stream";
  request.bearer = _credentials->token;
  request.body = *bytes;
  // Set before Send, which can run the answer before it returns when no engine exists; set
  // afterwards, it would stay true and stop the outbox.
  _sending = true;
  Trace("Submitting " + file.filename().string());
  Send(std::move(request), [this, file](const HttpResponse& r) { OnSubmitAnswer(file, r); });
}

// Decides whether a file leaves the outbox. 201, 409, 413 and 422 are final, so the file is
// removed and the next one sent. After other answers, or none, it stays and the chain pauses
// instead of repeating the request at once.
void HttpGameServices::OnSubmitAnswer(const std::filesystem::path& i_file, const HttpResponse& i_response) {
  _sending = false;
  const std::string name = i_file.filename().string();
  const long status = i_response.status;
  bool done = false;
  if (status == 201) {
    const auto j = ParseObject(i_response.body);
    const auto score = j ? IntField(*j, "score") : std::nullopt;
    const auto replay = j ? IntField(*j, "replay") : std::nullopt;
    Trace("Submission " + name + " ranked: replay " + std::to_string(replay.value_or(0)) + ", score " +
          std::to_string(score.value_or(0)));
    done = true;
  } else if (status == 409) {
    Trace("Submission " + name + " was already delivered");
    // Counts as delivered, so sending the same file twice, after a lost answer for instance, ends
    // well.
    done = true;
  } else if (status == 422 || status == 413) {
    const std::string reason = ReasonOf(i_response);
    Trace("Submission " + name + " refused (" + std::to_string(status) + "): " + (reason.empty() ? "no reason given" : reason) +
          ": dropped");
    done = true;
  } else if (status == 401) {
    // The server no longer knows the player (its data started again): the kept file is moved
    // aside, not lost, and the next sign-in asks for a name.
    Trace("Submission " + name + ": the server does not know the kept player: it waits for a sign-in");
    // Without credentials SendQueued stops, and the rename keeps LoadCredentials from picking the
    // refused player up again.
    _credentials.reset();
    std::error_code ec;
    const std::filesystem::path file = SaveStore::Folder() / kPlayerFile;
    std::filesystem::rename(file, file.string() + ".refused", ec);
  } else if (i_response.Answered()) {
    Trace("Submission " + name + " failed: the server answered " + std::to_string(status) + ": kept for later");
  } else {
    Trace("Submission " + name + " failed: " + i_response.error + ": kept for later");
  }
  if (done) {
    std::error_code ec;
    std::filesystem::remove(i_file, ec);
    if (ec) Trace("Submission " + name + " could not be taken out of the outbox: " + ec.message());
    // The new score may have changed the boards on screen, so they are loaded again.
    if (IsLeaderboardShown()) Refresh();
    SendQueued();
  }
}

// ---- the boards ----

Date HttpGameServices::TodayUtc() {
  // A date given in the engine's options wins over the clock, so the board names follow it.
  if (Engine::Exists() && !Engine::Get().Options().date.empty()) return Engine::Get().Today();
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0.
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// Month and day are padded to two digits, as in "daily-2024-03-07".
std::string HttpGameServices::DailyBoard(Date i_date) {
  return "daily-" + std::to_string(i_date.year) + "-" + Two(i_date.month) + "-" + Two(i_date.day);
}

// Names the week by its Thursday. For Sunday 2021-01-03, day 18630: weekday is 6, thursday is
// 18627 (2020-12-31), the year found is 2020, and (18627 - 18262) / 7 + 1 = 53 gives
// "week-2020-W53".
std::string HttpGameServices::WeekBoard(Date i_date) {
  // ISO 8601: weeks start on Monday, and week 1 holds the year's first Thursday.
  const long days = DaysFromCivil(i_date.year, i_date.month, i_date.day);
  // Adding 7 keeps the remainder from going negative for days before 1970; adding 3 makes day 0
  // come out as 3, a Thursday.
  const int weekday = static_cast<int>(((days % 7) + 7 + 3) % 7);  // 0 = Monday (1970-01-01 was a Thursday)
  // The search below starts a year ahead because late December can belong to the next year: Monday
  // 2024-12-30 has its Thursday on 2025-01-02.
  const long thursday = days - weekday + 3;
  // The year of that Thursday is the week's year.
  int year = i_date.year + 1;
  while (DaysFromCivil(year, 1, 1) > thursday) --year;
  const long week = (thursday - DaysFromCivil(year, 1, 1)) / 7 + 1;
  return "week-" + std::to_string(year) + "-W" + Two(static_cast<int>(week));
}

// The order is that of the tabs: _tab is an index into this list, so a reordering changes which
// board each index means.
std::vector<std::string> HttpGameServices::TabBoards(Date i_today) { return {"all", DailyBoard(i_today), WeekBoard(i_today)}; }

// Returns null for a board that is not loaded. The pointer must not be kept past the next Refresh,
// which clears the list.
const HttpGameServices::Board* HttpGameServices::BoardState(const std::string& i_board) const {
  for (const auto& [name, board] : _boards)
    if (name == i_board) return &board;
  return nullptr;
}

void HttpGameServices::Refresh() {
  // Raised first, so answers to requests of the previous load no longer find a board to fill.
  ++_boardGeneration;
  _boards.clear();
  for (const std::string& board : TabBoards(TodayUtc())) {
    _boards.emplace_back(board, Board{});
    LoadBoard(board);
  }
  UpdateScreen();
}

// Sends up to two requests for a board, its top rows and the rows around the player. They are
// answered separately and in either order, so each updates only its own part and refreshes the
// screen.
void HttpGameServices::LoadBoard(const std::string& i_board) {
  const std::uint64_t generation = _boardGeneration;
  // Answers look the board up by name and generation instead of holding a pointer, since Refresh
  // may have rebuilt the list by then.
  const auto find = [this, i_board, generation]() -> Board* {
    if (generation != _boardGeneration) return nullptr;
    for (auto& [name, board] : _boards)
      if (name == i_board) return &board;
    return nullptr;
  };
  HttpRequest top;
  top.url = "/v1/boards/" + i_board + "/top?limit=" + std::to_string(kTop);
  Send(std::move(top), [this, find](const HttpResponse& r) {
    Board* board = find();
    if (!board) return;
    if (r.status == 200) {
      board->top = EntriesOf(r.body);
      // The limit in the request is only asked for; this enforces it.
      if (board->top.size() > static_cast<std::size_t>(kTop)) board->top.resize(kTop);
      if (board->state == Board::State::Loading) board->state = Board::State::Ready;
      OnServerAnswered();
    } else {
      // Failed means that the server answered with another status, Offline that no answer came.
      board->state = r.Answered() ? Board::State::Failed : Board::State::Offline;
      Trace("The board could not be loaded: " + (r.Answered() ? "the server answered " + std::to_string(r.status) : r.error));
    }
    UpdateScreen();
  });
  if (!_credentials) {
    // Signed out there are no rows around the player to wait for, so that part counts as loaded.
    if (Board* board = find()) board->aroundLoaded = true;
    return;
  }
  HttpRequest around;
  around.url = "/v1/boards/" + i_board + "/around/" + std::to_string(_credentials->player) + "?n=" + std::to_string(kAround);
  Send(std::move(around), [this, find](const HttpResponse& r) {
    Board* board = find();
    if (!board) return;
    // Set on failure too, so this part does not stay pending; the rows are then simply empty.
    board->aroundLoaded = true;
    if (r.status == 200) {
      board->around = EntriesOf(r.body);
      // Room for kAround rows on either side and the player's own between them.
      if (board->around.size() > static_cast<std::size_t>(2 * kAround + 1)) board->around.resize(2 * kAround + 1);
    }
    UpdateScreen();
  });
}

bool HttpGameServices::IsLeaderboardShown() const {
  const GameObject* screen = _screen.Get();
  // A screen already being destroyed counts as closed, so ShowLeaderboard builds a new one.
  return screen && !screen->IsDestroying() && screen->IsActiveInHierarchy();
}

void HttpGameServices::ShowLeaderboard() { ShowLeaderboard("all"); }

// An unknown board opens the first tab on a new screen, and leaves the current tab alone on one
// already open. Either way the boards are loaded again.
void HttpGameServices::ShowLeaderboard(const std::string& i_board) {
  if (!Engine::Exists()) {
    Trace("No engine runs: the leaderboard cannot be shown");
    return;
  }
  const std::vector<std::string> tabs = TabBoards(TodayUtc());
  const auto at = std::find(tabs.begin(), tabs.end(), i_board);
  if (!IsLeaderboardShown()) {
    _tab = at == tabs.end() ? 0 : static_cast<int>(at - tabs.begin());
    _screen = HttpLeaderboardScreen::Build(*this);
  } else if (at != tabs.end()) {
    _tab = static_cast<int>(at - tabs.begin());
  }
  Trace("Showing the leaderboard '" + tabs[static_cast<std::size_t>(_tab)] + "'");
  Refresh();
}

// Wraps around at both ends: with three tabs, -1 gives 2 and 3 gives 0. No request is sent, as
// Refresh loads the boards of all tabs together.
void HttpGameServices::ShowTab(int i_tab) {
  const int count = static_cast<int>(TabBoards(TodayUtc()).size());
  _tab = ((i_tab % count) + count) % count;
  UpdateScreen();
}

namespace {
HttpGameServices::ReplayWatcher g_replayWatcher;
}  // namespace

// One watcher serves all instances; an empty one means that a fetched replay is written but not
// played.
void HttpGameServices::SetReplayWatcher(ReplayWatcher i_watcher) { g_replayWatcher = std::move(i_watcher); }

// One fixed name, so each fetched replay replaces the one before.
std::filesystem::path HttpGameServices::WatchedReplayFile() { return SaveStore::Folder() / "watched.wfr"; }

// Fetches a replay, writes it to WatchedReplayFile, closes the leaderboard and hands the file to
// the watcher. Progress and failures go into _watchProblem, followed by UpdateScreen.
void HttpGameServices::WatchReplay(std::int64_t i_replay) {
  if (i_replay <= 0) return;
  _watchProblem = "Fetching the replay…";
  UpdateScreen();
  HttpRequest get;
  // The id is a number the board answered, never text: it cannot reach another path.
  get.url = "/v1/replays/" + std::to_string(i_replay);
  const std::uint64_t generation = _boardGeneration;
  Send(std::move(get), [this, i_replay, generation](const HttpResponse& r) {
    if (generation != _boardGeneration) return;  // the board was closed meanwhile
    // An empty or oversized body is treated like a failed fetch, so it does not reach the disk.
    if (r.status != 200 || r.body.empty() || r.body.size() > kMaxReplayBytes) {
      _watchProblem = r.Answered() ? "That replay is not available" : "Offline: the replay cannot be fetched";
      Trace("Replay " + std::to_string(i_replay) +
            " not fetched: " + (r.Answered() ? "the server answered " + std::to_string(r.status) : r.error));
      UpdateScreen();
      return;
    }
    std::error_code ec;
    std::filesystem::create_directories(SaveStore::Folder(), ec);
    if (!WriteWhole(WatchedReplayFile(), r.body, S_IRUSR | S_IWUSR)) {
      _watchProblem = "The replay could not be kept to watch";
      Debug::Log("HttpGameServices : the fetched replay could not be written");
      UpdateScreen();
      return;
    }
    _watchProblem.clear();
    Trace("Watching replay " + std::to_string(i_replay));
    // Closed before the watcher is called, so the replay does not start beneath the leaderboard.
    CloseLeaderboard();
    if (g_replayWatcher) g_replayWatcher(WatchedReplayFile());
  });
}

void HttpGameServices::CloseLeaderboard() {
  if (!IsLeaderboardShown()) return;
  _screen.Get()->Destroy();
  _screen.Reset();
  // Board and replay answers still due now belong to an old generation and are ignored.
  ++_boardGeneration;
  Trace("Closed the leaderboard");
}

void HttpGameServices::UpdateScreen() {
  // Does nothing without a screen, so answers may call it at any time.
  if (GameObject* screen = _screen.Get())
    if (auto* view = screen->GetComponent<HttpLeaderboardScreen>()) view->Fill();
}

}  // namespace wf
