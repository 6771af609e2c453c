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
// opened over: a scene load takes it away, as if closed.
class LocalGameServices final : public GameServicesClient {
 public:
  static constexpr const char* kFileName = "leaderboard.dat";
  static constexpr const char* kPlayerName = "Player";
  static constexpr int kMaxPerBoard = 100;
  static constexpr int kShownRows = 10;
  static constexpr int kSortingOrder = 40;

  static LocalGameServices& Instance();

  void SetDebugLogging(bool i_on) override { _debugLogging = i_on; }
  void Activate() override;
  bool IsSignedIn() const override { return _signedIn; }
  void SignIn(std::function<void(bool i_success)> i_done) override;
  void ReportScore(std::int64_t i_score, std::string i_board, std::function<void(bool i_success)> i_done) override;
  // Shows the board last reported to in this run, else the first stored one; shown already, its
  // rows are brought up to date.
  void ShowLeaderboard() override;
  void CloseLeaderboard() override;
  bool IsLeaderboardShown() const override;

  // The signed-in player's name; empty when signed out.
  std::string PlayerName() const { return _signedIn ? kPlayerName : ""; }
  void SignOut();
  // A new run: signed out, no board remembered, the screen forgotten, diagnostics off.
  void Reset();

  // A board's stored scores, best first.
  static std::vector<LeaderboardEntry> Scores(const std::string& i_board);
  // Every stored board, in name order.
  static std::vector<std::string> Boards();

 private:
  void Trace(const std::string& i_line) const;
  bool Store(std::int64_t i_score, const std::string& i_board);
  void BuildScreen();
  void FillScreen(const std::string& i_board);

  bool _debugLogging = false;
  bool _signedIn = false;
  std::string _lastBoard;
  Ref<GameObject> _screen;
};

}  // namespace wf
