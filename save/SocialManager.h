// The game's layer over the game-services client: sign-in and the leaderboard of final scores.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace wf {

// The game-services identifiers, read once from the setting data/GameServices.json.
class GPGSIds {
 public:
  // The leaderboard of final scores.
  static const std::string& leaderboard_score();

  // Used when the setting is missing or unreadable.
  static constexpr const char* kFallbackLeaderboard = "leaderboard_score";
};

class SocialManager {
 public:
  using SignInDone = std::function<void(bool i_success)>;

  // Makes the game-services client the active provider, with its diagnostics on.
  static bool Init();
  // Reports a final score; the answer writes one debug-log line.
  static void ReportScore(std::int32_t i_score, const std::string& i_board);
  // Reports a finished game with its mode and its replay (a name in the replays folder, empty
  // when the game kept none); the answer writes one debug-log line.
  static void ReportGame(std::int32_t i_score, const std::string& i_board, const std::string& i_mode,
                         const std::string& i_replay);
  // Signs in unless a player already is (then the callback is not called).
  static void AutoLogin(SignInDone i_done);
  // As AutoLogin, but says so when a player already is signed in.
  static void SignIn(SignInDone i_done);
  // Reports a trophy won (its id); the answer writes one debug-log line.
  static void UnlockAchievement(const std::string& i_id);
  // Opens the leaderboard screen; signed out, it also asks for a sign-in and opens it again
  // once that succeeds.
  static void ShowLeaderboardUI();
};

}  // namespace wf
