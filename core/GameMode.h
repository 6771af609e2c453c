// How a game counts: a normal game; the day's shared board (the first finished one of a day is
// the day's result); practice, which keeps its own records and no bests. The names are what the
// records and the replay files store.
#pragma once

#include <cstdint>
#include <string_view>

namespace wf {

inline constexpr std::string_view kModeNormal = "normal";
inline constexpr std::string_view kModeDaily = "daily";
inline constexpr std::string_view kModePractice = "practice";

inline bool IsGameMode(std::string_view i_mode) {
  return i_mode == kModeNormal || i_mode == kModeDaily || i_mode == kModePractice;
}

// The seed of a day's shared board, from its UTC date "YYYY-MM-DD": FNV-1a (64 bits) over
// "wordfuse daily " and the date, then SplitMix64's finaliser so that neighbouring days differ in
// every bit. Fixed for good: every build, the server included, must deal the same day alike.
inline std::uint64_t DailySeed(std::string_view i_date) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](std::string_view i_text) {
    for (const char ch : i_text) {
      h ^= static_cast<unsigned char>(ch);
      h *= 0x100000001b3ull;
    }
  };
  mix("wordfuse daily ");
  mix(i_date);
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebull;
  h ^= h >> 31;
  return h;
}

}  // namespace wf
