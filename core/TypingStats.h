// How one game was typed: the letters, the words taken and missed, the Backspaces, the time the
// misses cost, how long each letter took, and whether the physical keyboard or the screen's keys
// did the typing. The typing panel feeds it; the result panel and the game's record read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace wf {

// Where a key press came from.
enum class InputSource : int { Screen = 0, Keyboard = 1 };

// How a whole game was typed. Stored with the records by these numbers.
enum class InputMethod : int { Unknown = 0, Keyboard = 1, Screen = 2, Mixed = 3 };

const char* ToString(InputMethod i_method);
// The stored name back; Unknown for anything else.
InputMethod InputMethodFromString(const std::string& i_text);

class TypingStats {
 public:
  // The counts a snapshot keeps, so a game brought back goes on counting from where it was.
  struct Counts {
    std::int32_t lettersTyped = 0;
    std::int32_t lettersAccepted = 0;
    std::int32_t wrongSubmits = 0;
    std::int32_t backspaces = 0;
    float missTime = 0;
    std::int32_t sources = 0;  // bit 0: the screen's keys used, bit 1: the keyboard
    // Per letter A..Z: seconds summed from the key before, and how many were timed.
    std::array<float, 26> letterTime{};
    std::array<std::int32_t, 26> letterCount{};
    // Per letter A..Z: the missed words whose line left every word on the board at that letter.
    std::array<std::int32_t, 26> letterMiss{};
    // The counts of part of the game were lost and counting started again: they no longer say
    // how the whole game was typed, so its accuracy is unknown.
    bool lost = false;
  };

  void Reset();

  // A letter went into the line; i_startsWord when the line was empty before it (the pause before
  // a word's first letter is finding the word, not typing it, so that letter is not timed).
  void OnLetter(char i_letter, InputSource i_source, double i_now, bool i_startsWord);
  // Backspace took a character off the line; i_lineEmptied when nothing is left of the word.
  void OnBackspace(InputSource i_source, double i_now, bool i_lineEmptied);
  // The line was submitted: i_letters long, taken by the board or not. An empty line (a chain
  // fired by Enter) is no word: it counts only as a key.
  void OnSubmit(std::size_t i_letters, bool i_accepted, InputSource i_source, double i_now);

  std::int32_t LettersTyped() const { return _counts.lettersTyped; }
  std::int32_t LettersAccepted() const { return _counts.lettersAccepted; }
  std::int32_t WrongSubmits() const { return _counts.wrongSubmits; }
  std::int32_t Backspaces() const { return _counts.backspaces; }
  // Seconds from the first letter of each missed word to its submit, summed.
  float MissTime() const { return _counts.missTime; }
  // Letters of accepted words over letters typed, 0..1; below 0 when nothing was typed or the
  // counts of part of the game were lost.
  float Accuracy() const;
  InputMethod Method() const;
  // A word was missed: i_word the board's word the line was nearest to (or the line itself), and
  // i_letter the letter at which the line left every word on the board (0 when none did: the
  // line was a word of the board, or the start of one, and it could not be taken then).
  void OnMiss(const std::string& i_word, char i_letter);
  // The game's missed words with how often each was missed, in the order first missed.
  const std::vector<std::pair<std::string, std::int32_t>>& MissedWords() const { return _listMissed; }
  // Distinct missed words a game keeps; a game missing more counts the rest only per letter.
  static constexpr std::size_t kMissedWordsMax = 500;

  // Up to i_count letters with the longest mean time from the key before, slowest first.
  std::string SlowestLetters(std::size_t i_count = 3) const;

  const Counts& GetCounts() const { return _counts; }
  // Counts from a snapshot. Counts no game reaches (a value out of range, or counts that
  // contradict each other: more letters accepted than typed …) are dropped: the counting
  // restarts, the game's accuracy is unknown from then on, and false is answered.
  bool SetCounts(const Counts& i_counts);

  // The per-letter times as one stored text ("sum:count" for A..Z, comma-separated) and back.
  static std::string LettersToText(const Counts& i_counts);
  // False when the text is no such list (the letter times are then left at zero).
  static bool LettersFromText(const std::string& i_text, Counts& o_counts);

 private:
  void Key(InputSource i_source, double i_now);
  // Whether the counts are ones a game can reach: each in its range, and none beyond what the
  // letters typed allow.
  static bool Reachable(const Counts& i_counts);

  Counts _counts;
  std::vector<std::pair<std::string, std::int32_t>> _listMissed;
  double _wordStart = -1;  // when the line's word began; below 0 while the line is empty
  double _lastKey = -1;    // the last key's time; below 0 before the first
};

}  // namespace wf
