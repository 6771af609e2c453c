// The game's layer over the game-services client: sign-in and the online leaderboard.
//
// Until the game-services client exists, a score report is answered as failed.
#pragma once

#include <cstdint>
#include <string>

namespace wf {

class GPGSIds {
 public:
  // The leaderboard of final scores.
  static std::string leaderboard_score() { return "leaderboard_score"; }
};

class SocialManager {
 public:
  static void Init() {}
  static void ReportScore(std::int32_t i_score, const std::string& i_board);
};

}  // namespace wf
