#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/services/GameServices.h"
#include "platform/services/HttpTransport.h"

namespace wf {

class GameObject;
class HttpLeaderboardScreen;
class NamePanel;

// The game services on our own leaderboard server (--server URL): a player registers once with
// a display name and keeps the id and token the server gave; every finished game's replay is
// submitted, and the server re-runs it before it ranks it.
//
// In the save folder:
//   "player.json"  {"server": URL, "player": id, "name": NAME, "token": TOKEN}, mode 0600; the
//                  token is never written to the log. A file for another server is not used.
//   "outbox/"      one "NNNNNNNN.wfr" a submission not yet delivered (written whole through a
//                  synced temporary file), oldest number first. A submission leaves it when the
//                  server took it (201) or already holds it (409), or refuses it for good (422,
//                  413: one log line); any other outcome keeps it for the next start, sign-in or
//                  success.
// While the service switch is failing, no request goes out: each is answered as unreachable.
class HttpGameServices final : public GameServicesClient {
 public:
  static constexpr const char* kPlayerFile = "player.json";
  static constexpr const char* kOutbox = "outbox";
  static constexpr std::size_t kMaxReplayBytes = 64 * 1024;  // the server's own limit
  static constexpr std::size_t kMaxQueued = 1000;
  static constexpr std::size_t kMaxPlayerFileBytes = 4096;
  static constexpr int kAround = 2;  // players shown above and below the player's own row
  static constexpr int kTop = 10;

  struct Credentials {
    std::int64_t player = 0;
    std::string name;
    std::string token;
  };

  // One row of a board as the server sends it.
  struct Entry {
    std::int64_t rank = 0;
    std::int64_t player = 0;
    std::string name;
    std::int64_t score = 0;
    std::int32_t level = 0;
  };
  // A board as the overlay shows it.
  struct Board {
    enum class State { Loading, Ready, Offline, Failed };
    State state = State::Loading;
    std::vector<Entry> top;
    std::vector<Entry> around;  // empty: the player has no score there (or is signed out)
    bool aroundLoaded = false;
  };

  HttpGameServices(std::string i_url, std::unique_ptr<HttpTransport> i_transport);
  ~HttpGameServices() override;

  // "http://host:port" with no path, or "https://…": anything else is refused (empty answer).
  static std::string NormalisedUrl(const std::string& i_url);

  void SetDebugLogging(bool i_on) override { _debugLogging = i_on; }
  // Becomes the active client; with a player kept for this server, signs in and sends what waits.
  void Activate() override;
  bool IsSignedIn() const override { return _credentials.has_value(); }
  // Signed in already (a kept player): at once. Otherwise the name panel asks for a display name,
  // once a run: after the player cancelled it, the answer is false at once.
  void SignIn(std::function<void(bool i_success)> i_done) override;
  // Without a replay there is nothing the server can check: the score alone is not sent.
  void ReportScore(std::int64_t i_score, std::string i_board, std::function<void(bool i_success)> i_done) override;
  void ReportGame(std::int64_t i_score, std::string i_board, const std::string& i_mode, const std::filesystem::path& i_replay,
                  std::function<void(bool i_success)> i_done) override;
  void ShowLeaderboard() override;
  void ShowLeaderboard(const std::string& i_board) override;
  void CloseLeaderboard() override;
  bool IsLeaderboardShown() const override;

  // Registers the name, or signs in with the kept player when there is one; i_done gets the
  // server's reason when it refused (empty on success or when no answer came).
  void Register(const std::string& i_name, std::function<void(bool i_success, const std::string& i_reason)> i_done);
  // Opens the name panel whatever was answered before (the leaderboard's SIGN IN).
  void AskForName();
  // Sends the oldest waiting submission, and on success the next.
  void SendQueued();
  // Waits until no request is on its way and every answer is handled (scripted runs and tests).
  void Settle();

  const std::string& Url() const { return _url; }
  std::optional<std::int64_t> Player() const;
  std::size_t Queued() const;
  // The boards the overlay's tabs show: all, today's daily board and this week's.
  static std::vector<std::string> TabBoards(Date i_today);
  static std::string DailyBoard(Date i_date);
  static std::string WeekBoard(Date i_date);
  // Today: the date the engine was given, else the UTC date.
  static Date TodayUtc();
  const Board* BoardState(const std::string& i_board) const;
  // Loads the three tabs' boards again.
  void Refresh();
  int ShownTab() const { return _tab; }
  void ShowTab(int i_tab);

 private:
  friend class HttpLeaderboardScreen;
  void Trace(const std::string& i_line) const;
  void Send(HttpRequest i_request, HttpTransport::Done i_done);
  void Poll();
  // Runs a call with the next answers (a frame later), as if the server had answered it.
  void Later(std::function<void()> i_call);
  void Deliver();
  bool LoadCredentials();
  bool SaveCredentials(const Credentials& i_credentials);
  std::vector<std::filesystem::path> QueueFiles() const;
  bool Enqueue(const std::string& i_bytes);
  void OnSubmitAnswer(const std::filesystem::path& i_file, const HttpResponse& i_response);
  void LoadBoard(const std::string& i_board);
  void OnServerAnswered();
  void OpenNamePanel(std::function<void(bool)> i_done);
  void UpdateScreen();

  std::string _url;
  std::unique_ptr<HttpTransport> _transport;
  bool _debugLogging = false;
  std::optional<Credentials> _credentials;
  bool _nameDeclined = false;
  bool _sending = false;  // a submission is on its way
  bool _polling = false;
  std::uint64_t _runPolled = 0;
  std::vector<std::function<void()>> _later;
  std::vector<std::function<void(bool)>> _signInWaiting;
  std::vector<std::pair<std::string, Board>> _boards;
  std::uint64_t _boardGeneration = 0;
  int _tab = 0;
  Ref<GameObject> _screen;
  Ref<GameObject> _namePanel;
};

}  // namespace wf
