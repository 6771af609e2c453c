/*
 * Packs five distinct capitals into the top 25 bits of a seed and reads them back, the first
 * letter in the highest five bits.
 */
#include "core/Practice.h"

namespace wf {

namespace {
constexpr int kShift = 64 - 25;
}  // namespace

std::uint64_t PracticeSeed(std::uint64_t i_draw, std::string_view i_letters) {
  std::string letters;
  const auto add = [&letters](std::string_view i_from) {
    for (const char c : i_from)
      if (letters.size() < kPracticeLetters && c >= 'A' && c <= 'Z' && letters.find(c) == std::string::npos) letters += c;
  };
  add(i_letters);
  // The default has five distinct letters, so the string is full after this call and the loop
  // below can index all five. "AQ" becomes A, Q, Z, X, J, the default's own Q being skipped as a
  // repeat.
  add(kPracticeDefault);
  std::uint64_t top = 0;
  for (std::size_t i = 0; i < kPracticeLetters; ++i)
    top |= static_cast<std::uint64_t>(letters[i] - 'A' + 1) << (5 * (kPracticeLetters - 1 - i));
  return (i_draw & ((std::uint64_t{1} << kShift) - 1)) | (top << kShift);
}

std::string PracticeLetters(std::uint64_t i_seed) {
  std::string letters;
  for (std::size_t i = 0; i < kPracticeLetters; ++i) {
    const auto v = static_cast<int>((i_seed >> (kShift + 5 * (kPracticeLetters - 1 - i))) & 31u);
    const char c = static_cast<char>('A' + v - 1);
    if (v >= 1 && v <= 26 && letters.find(c) == std::string::npos) letters += c;
  }
  return letters;
}

bool HasAnyLetter(std::string_view i_word, std::string_view i_letters) {
  return i_word.find_first_of(i_letters) != std::string_view::npos;
}

}  // namespace wf
