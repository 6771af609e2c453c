/*
 * Turns the timed key events of one game into counts, from which accuracy, input method and
 * slowest letters are worked out when asked for. Letters, Backspaces and submits each end in Key,
 * which stamps the moment the next letter is timed from, so events must arrive in the order they
 * happened. A second clock, _wordStart, runs from a word's first letter to its submit and prices a
 * miss. Saved counts come back through SetCounts, which checks that they agree; LettersFromText
 * checks only the form of its text.
 */
#include "core/TypingStats.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace wf {

namespace {
// No game of five minutes (with every bonus) types more than this, nor spends longer.
constexpr std::int32_t kCountMax = 10'000'000;
// Both ceilings serve twice: counters stop at them, and Reachable accepts values up to and
// including them, so a count that hit its ceiling still passes its range test.
constexpr float kSecondsMax = 24 * 60 * 60;
// No word of the lists is longer; a longer line is no word anyone meant.
constexpr std::size_t kWordMax = 32;
}  // namespace

// InputMethodFromString reads these same names back, so the two must change together.
const char* ToString(InputMethod i_method) {
  switch (i_method) {
    case InputMethod::Keyboard: return "keyboard";
    case InputMethod::Screen: return "screen";
    case InputMethod::Mixed: return "mixed";
    case InputMethod::Unknown: break;
  }
  return "unknown";
}

InputMethod InputMethodFromString(const std::string& i_text) {
  if (i_text == "keyboard") return InputMethod::Keyboard;
  if (i_text == "screen") return InputMethod::Screen;
  if (i_text == "mixed") return InputMethod::Mixed;
  return InputMethod::Unknown;
}

void TypingStats::Reset() {
  _counts = Counts{};
  // SetCounts does not touch this list; only a reset empties it.
  _listMissed.clear();
  _wordStart = -1;
  _lastKey = -1;
}

void TypingStats::Key(InputSource i_source, double i_now) {
  // The bits add up over the game: screen alone leaves 1, keyboard alone 2, both 3, which Method
  // translates.
  _counts.sources |= i_source == InputSource::Keyboard ? 2 : 1;
  _lastKey = i_now;
}

void TypingStats::OnLetter(char i_letter, InputSource i_source, double i_now, bool i_startsWord) {
  if (_counts.lettersTyped < kCountMax) ++_counts.lettersTyped;
  // Both cases land on the same slot, 'c' and 'C' on 2; a digit such as '1' gives -16 and is left
  // untimed below, though it still counts as typed.
  const int k = i_letter >= 'a' && i_letter <= 'z' ? i_letter - 'a' : i_letter - 'A';
  if (!i_startsWord && _lastKey >= 0 && k >= 0 && k < 26) {
    const auto i = static_cast<std::size_t>(k);
    // A clock that steps back counts as no time rather than taking seconds off the sum. Keys at
    // 10.0 and 10.25 charge 0.25 to the second letter.
    const auto gap = static_cast<float>(std::max(0.0, i_now - _lastKey));
    _counts.letterTime[i] = std::min(_counts.letterTime[i] + gap, kSecondsMax);
    if (_counts.letterCount[i] < kCountMax) ++_counts.letterCount[i];
  }
  // The second test covers a line that already held letters when SetCounts cleared the clock: the
  // word is then timed from here.
  if (i_startsWord || _wordStart < 0) _wordStart = i_now;
  // Must come last: the gap above needs the time of the key before this one.
  Key(i_source, i_now);
}

void TypingStats::OnBackspace(InputSource i_source, double i_now, bool i_lineEmptied) {
  if (_counts.backspaces < kCountMax) ++_counts.backspaces;
  // A word wiped out entirely is abandoned, so its time never reaches missTime.
  if (i_lineEmptied) _wordStart = -1;
  Key(i_source, i_now);
}

void TypingStats::OnSubmit(std::size_t i_letters, bool i_accepted, InputSource i_source, double i_now) {
  if (i_letters > 0) {
    if (i_accepted) {
      // Added and capped as size_t before narrowing, so the sum is within kCountMax when it
      // becomes 32 bits.
      _counts.lettersAccepted = static_cast<std::int32_t>(
          std::min<std::size_t>(static_cast<std::size_t>(_counts.lettersAccepted) + i_letters, kCountMax));
    } else {
      if (_counts.wrongSubmits < kCountMax) ++_counts.wrongSubmits;
      // A first letter at 5.0 and a refused submit at 7.5 add 2.5 seconds. With no known start the
      // miss is counted but costs no time.
      if (_wordStart >= 0)
        _counts.missTime = std::min(_counts.missTime + static_cast<float>(std::max(0.0, i_now - _wordStart)), kSecondsMax);
    }
  }
  _wordStart = -1;
  Key(i_source, i_now);
}

void TypingStats::OnMiss(const std::string& i_word, char i_letter) {
  const int k = i_letter >= 'a' && i_letter <= 'z' ? i_letter - 'a' : i_letter - 'A';
  // A letter of 0 gives -65 and fails the range test, so such a miss is kept by word only.
  if (k >= 0 && k < 26 && _counts.letterMiss[static_cast<std::size_t>(k)] < kCountMax)
    ++_counts.letterMiss[static_cast<std::size_t>(k)];
  if (i_word.empty() || i_word.size() > kWordMax) return;
  for (auto& [word, count] : _listMissed)
    if (word == i_word) {
      if (count < kCountMax) ++count;
      return;
    }
  // Once the list is full new words are dropped, while words already in it go on counting.
  if (_listMissed.size() < kMissedWordsMax) _listMissed.emplace_back(i_word, 1);
}

float TypingStats::Accuracy() const {
  if (_counts.lost || _counts.lettersTyped <= 0) return -1;
  return std::min(1.0f, static_cast<float>(_counts.lettersAccepted) / static_cast<float>(_counts.lettersTyped));
}

InputMethod TypingStats::Method() const {
  // The source bits and the InputMethod numbers run opposite ways (bit value 1 is the screen, but
  // InputMethod 1 is the keyboard), so a cast cannot replace this switch.
  switch (_counts.sources) {
    case 1: return InputMethod::Screen;
    case 2: return InputMethod::Keyboard;
    case 3: return InputMethod::Mixed;
    default: return InputMethod::Unknown;
  }
}

// Letters never timed are skipped, which also avoids dividing by zero, so the answer may be
// shorter than i_count. A at 0.6 s over 2 and B at 0.5 s over 1 give means of 0.3 and 0.5, hence
// "BA".
std::string TypingStats::SlowestLetters(std::size_t i_count) const {
  std::vector<std::pair<float, char>> means;
  for (std::size_t i = 0; i < 26; ++i)
    if (_counts.letterCount[i] > 0)
      means.emplace_back(_counts.letterTime[i] / static_cast<float>(_counts.letterCount[i]), static_cast<char>('A' + i));
  // Slowest first; equal means in alphabetical order, so the same game always names the same.
  std::stable_sort(means.begin(), means.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string letters;
  for (std::size_t i = 0; i < means.size() && i < i_count; ++i) letters += means[i].second;
  return letters;
}

bool TypingStats::Reachable(const Counts& i_counts) {
  const auto count = [](std::int32_t v) { return v >= 0 && v <= kCountMax; };
  const auto seconds = [](float v) { return std::isfinite(v) && v >= 0 && v <= kSecondsMax; };
  if (!(count(i_counts.lettersTyped) && count(i_counts.lettersAccepted) && count(i_counts.wrongSubmits) &&
        count(i_counts.backspaces) && seconds(i_counts.missTime) && i_counts.sources >= 0 && i_counts.sources <= 3))
    return false;
  std::int64_t timed = 0;
  for (std::size_t i = 0; i < 26; ++i) {
    if (!seconds(i_counts.letterTime[i]) || !count(i_counts.letterCount[i]) || !count(i_counts.letterMiss[i])) return false;
    timed += i_counts.letterCount[i];
  }
  // Every letter accepted, missed, taken back or timed was typed first: an accepted letter is one
  // of a word the board took, a missed word holds at least one letter none of those took, a
  // Backspace takes off a typed letter, and only typed letters are timed.
  const std::int64_t typed = i_counts.lettersTyped;
  // With 100 typed and 90 accepted, at most 10 wrong submits fit. letterMiss is held to its range
  // only, not to the letters typed.
  return i_counts.lettersAccepted <= typed && i_counts.wrongSubmits <= typed - i_counts.lettersAccepted &&
         i_counts.backspaces <= typed && timed <= typed;
}

bool TypingStats::SetCounts(const Counts& i_counts) {
  const bool ok = Reachable(i_counts);
  if (ok) {
    _counts = i_counts;
  } else {
    _counts = Counts{};
    // Stays set while the game goes on, keeping Accuracy at -1, until Reset or a later SetCounts
    // that succeeds.
    _counts.lost = true;
  }
  // Neither time is part of Counts. Keeping old ones would charge the break between saving and
  // resuming to the next letter or miss.
  _wordStart = -1;
  _lastKey = -1;
  return ok;
}

std::string TypingStats::LettersToText(const Counts& i_counts) {
  std::string text;
  for (std::size_t i = 0; i < 26; ++i) {
    if (i > 0) text += ',';
    char buffer[32];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // float, whatever the locale: 1.5 seconds over 4 letters become "1.5:4".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, i_counts.letterTime[i]);
    // On an error nothing goes before the colon, and LettersFromText refuses such an entry.
    text.append(buffer, error == std::errc() ? end : buffer);
    text += ':';
    text += std::to_string(i_counts.letterCount[i]);
  }
  return text;
}

bool TypingStats::LettersFromText(const std::string& i_text, Counts& o_counts) {
  // 26 entries of two numbers: anything longer than that can hold was never written by a game.
  if (i_text.size() > 26 * 40) return false;
  // Parsing fills a copy, so a text that breaks off halfway leaves o_counts as it was.
  Counts read = o_counts;
  const char* p = i_text.data();
  const char* const end = p + i_text.size();
  for (std::size_t i = 0; i < 26; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return false;
      ++p;
    }
    float seconds = 0;
    // Values are not judged here: "inf" or a negative number parses, and it is Reachable that
    // turns it down.
    auto r = std::from_chars(p, end, seconds);
    if (r.ec != std::errc() || r.ptr == end || *r.ptr != ':') return false;
    p = r.ptr + 1;
    std::int32_t count = 0;
    r = std::from_chars(p, end, count);
    if (r.ec != std::errc()) return false;
    p = r.ptr;
    read.letterTime[i] = seconds;
    read.letterCount[i] = count;
  }
  if (p != end) return false;
  o_counts.letterTime = read.letterTime;
  o_counts.letterCount = read.letterCount;
  return true;
}

}  // namespace wf
