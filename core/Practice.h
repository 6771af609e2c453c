// Practice deals for the player's slowest letters. The letters ride in the game's seed (its top
// 25 bits, five letters of five bits each: 1 … 26 for A … Z, 0 for none), so a practice game's
// replay, which keeps the seed, deals the same words again without anything more in its file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wf {

inline constexpr std::size_t kPracticeLetters = 5;
// Practised before the stats know five slow letters of the player's: letters seldom met in
// English words, so seldom practised, and reached by the little fingers or a long stretch.
inline constexpr std::string_view kPracticeDefault = "QZXJK";

// The seed of a practice game: i_draw's low bits and the letters (capitals; anything else and
// repeats are left out, and with fewer than five the default fills up) in the top bits.
std::uint64_t PracticeSeed(std::uint64_t i_draw, std::string_view i_letters);
// The letters a practice game's seed holds, in their order.
std::string PracticeLetters(std::uint64_t i_seed);
// Whether the word holds any of the letters.
bool HasAnyLetter(std::string_view i_word, std::string_view i_letters);

}  // namespace wf
