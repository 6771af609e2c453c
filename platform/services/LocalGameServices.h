#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/services/GameServices.h"

namespace wf {

class GameObject;

// The game services that stand in until a vendor SDK fills GameServicesClient in: a local player
// and leaderboards kept in the save folder.
//
// Every answer comes a frame later (at once when no engine runs frames). While the service switch
// is failing, sign-in and score reports answer false and store nothing.
//
// Its leaderboards live in the save file "leaderboard.dat":
//   "count"    int32   how many entries follow
//   "board_i"  string  the board of entry i (0 ≤ i < count)
//   "score_i"  string  its score, in decimal (the store has no 64-bit integer)
//   "date_i"   string  its date
// Entries are grouped by board (board names in order), best score first; a board keeps at most
// kMaxPerBoard. An equal score ranks below the earlier one.
//
// The leaderboard screen is a root object drawn over everything. It belongs to the scene it was
// opened over: a scene load takes it away, as if closed. Under its title it names the board
// shown, as the backend's console would: by the name the setting data/GameServices.json gives
// the board's identifier ("leaderboard_names": {"<identifier>": "<name>"}), else kUnnamedBoard;
// the identifier itself is never shown. Its dates read as the game's records write theirs
// (year/month/day, no leading zeros).
class LocalGameServices final : public GameServicesClient {
 public:
  static constexpr const char* kFileName = "leaderboard.dat";
  static constexpr const char* kPlayerName = "Player";
  static constexpr int kMaxPerBoard = 100;
  static constexpr int kShownRows = 10;
  static constexpr int kSortingOrder = 40;
  static constexpr const char* kUnnamedBoard = "Best scores";
  static constexpr std::size_t kMaxNameBytes = 64;  // a longer name in the setting is not used

  static LocalGameServices& Instance();

  void SetDebugLogging(bool i_on) override { _debugLogging = i_on; }
  void Activate() override;
  bool IsSignedIn() const override { return _signedIn; }
  void SignIn(std::function<void(bool i_success)> i_done) override;
  void ReportScore(std::int64_t i_score, std::string i_board, std::function<void(bool i_success)> i_done) override;
  // Shows the board last reported to in this run, else the first stored one; shown already, its
  // rows are brought up to date.
  void ShowLeaderboard() override;
  // Shows that board, with or without scores; shown already, it switches to it.
  void ShowLeaderboard(const std::string& i_board) override;
  void CloseLeaderboard() override;
  bool IsLeaderboardShown() const override;
  // Records the achievement in "achievements.dat" ("achievement_<id>": the date it was first
  // reported); answers false while the service switch is failing or the id is no plain name.
  void UnlockAchievement(const std::string& i_id, std::function<void(bool i_success)> i_done) override;
  static constexpr const char* kAchievementFile = "achievements.dat";
  // The achievements recorded, in key order.
  static std::vector<std::string> Achievements();

  // The signed-in player's name; empty when signed out.
  std::string PlayerName() const { return _signedIn ? kPlayerName : ""; }
  void SignOut();
  // A new run: signed out, no board remembered, the screen forgotten, diagnostics off.
  void Reset();

  // A board's stored scores, best first.
  static std::vector<LeaderboardEntry> Scores(const std::string& i_board);
  // Every stored board, in name order.
  static std::vector<std::string> Boards();
  // What the screen calls a board (see above).
  static std::string BoardName(const std::string& i_board);
  // A stored date (YYYY-MM-DD) as the screen shows it; one that does not read so is shown as it is.
  static std::string ShownDate(const std::string& i_stored);

 private:
  void Trace(const std::string& i_line) const;
  bool Store(std::int64_t i_score, const std::string& i_board);
  void Open(const std::string& i_board);
  void BuildScreen();
  void FillScreen(const std::string& i_board);

  bool _debugLogging = false;
  bool _signedIn = false;
  std::string _lastBoard;
  std::string _shownBoard;  // the board on the screen while it shows
  Ref<GameObject> _screen;
};

}  // namespace wf
