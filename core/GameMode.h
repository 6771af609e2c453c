// How a game counts: a normal game; the day's shared board (the first finished one of a day is
// the day's result); practice, which keeps its own records and no bests. The names are what the
// records and the replay files store.
#pragma once

#include <string_view>

namespace wf {

inline constexpr std::string_view kModeNormal = "normal";
inline constexpr std::string_view kModeDaily = "daily";
inline constexpr std::string_view kModePractice = "practice";

inline bool IsGameMode(std::string_view i_mode) {
  return i_mode == kModeNormal || i_mode == kModeDaily || i_mode == kModePractice;
}

}  // namespace wf
