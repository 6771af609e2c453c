// The game-services platform: a signed-in player and score leaderboards. GameServicesClient is
// what the game talks to; a vendor SDK can fill it later. Until then LocalGameServices, our own
// stand-in, signs in a local player and keeps the leaderboards in the save folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace wf {

// What the game asks of the social platform: sign-in, score reports and the leaderboard screen.
class GameServicesClient {
 public:
  virtual ~GameServicesClient();

  // The active social provider: the local stand-in until another client activates itself.
  static GameServicesClient& Active();

  // The client's own diagnostic lines in the debug log.
  virtual void SetDebugLogging(bool i_on) = 0;
  // Becomes the active social provider.
  virtual void Activate();
  virtual bool IsSignedIn() const = 0;
  virtual void SignIn(std::function<void(bool i_success)> i_done) = 0;
  virtual void ReportScore(std::int64_t i_score, std::string i_board, std::function<void(bool i_success)> i_done) = 0;
  // A finished game: its score, its mode (normal, daily, practice) and its replay file (empty
  // when the game kept none). A service that checks games re-runs the replay; one that takes
  // scores on trust (the stand-in) reports the score alone.
  virtual void ReportGame(std::int64_t i_score, std::string i_board, const std::string& i_mode,
                          const std::filesystem::path& i_replay, std::function<void(bool i_success)> i_done) {
    (void)i_mode;
    (void)i_replay;
    ReportScore(i_score, std::move(i_board), std::move(i_done));
  }
  // The leaderboard screen, drawn over the game: every board the client chooses to show …
  virtual void ShowLeaderboard() = 0;
  // … or the one board of that identifier.
  virtual void ShowLeaderboard(const std::string& i_board) = 0;
  virtual void CloseLeaderboard() = 0;
  // A trophy (achievement) the player won, by its id. A client without achievements answers false.
  virtual void UnlockAchievement(const std::string& i_id, std::function<void(bool i_success)> i_done);
  virtual bool IsLeaderboardShown() const = 0;
};

// One stored score on a leaderboard.
struct LeaderboardEntry {
  std::string board;
  std::int64_t score = 0;
  std::string date;  // YYYY-MM-DD, the engine's local date of the report
};

}  // namespace wf
