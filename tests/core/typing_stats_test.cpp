// How a game was typed: the counts, the accuracy, the misses' time, the slowest letters, the input
// method, and the stored letter times read back (and refused when no game wrote them).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/TypingStats.h"

namespace wf {
namespace {

constexpr InputSource kScreen = InputSource::Screen;
constexpr InputSource kKeys = InputSource::Keyboard;

// Types a word a letter every i_gap seconds from i_start and submits it i_gap after the last
// letter; answers the submit's time.
double Type(TypingStats& io_stats, const std::string& i_word, double i_start, double i_gap, bool i_accepted,
            InputSource i_source = kScreen) {
  double t = i_start;
  for (std::size_t i = 0; i < i_word.size(); ++i, t += i_gap) io_stats.OnLetter(i_word[i], i_source, t, i == 0);
  io_stats.OnSubmit(i_word.size(), i_accepted, i_source, t);
  return t;
}

TEST(TypingStats, CountsAGameOfTakenAndMissedWords) {
  TypingStats s;
  EXPECT_LT(s.Accuracy(), 0) << "nothing typed: unknown";
  EXPECT_EQ(s.Method(), InputMethod::Unknown);
  double t = Type(s, "CAT", 0, 0.2, true);  // 3 letters, taken
  t = Type(s, "DGO", t + 1, 0.2, false);    // a miss: 0.6 s from its first letter to Enter
  // A typo put right: D, X, Backspace, O, G, then taken.
  s.OnLetter('D', kScreen, t + 1, true);
  s.OnLetter('X', kScreen, t + 1.2, false);
  s.OnBackspace(kScreen, t + 1.4, false);
  s.OnLetter('O', kScreen, t + 1.6, false);
  s.OnLetter('G', kScreen, t + 1.8, false);
  s.OnSubmit(3, true, kScreen, t + 2.0);
  s.OnSubmit(0, true, kScreen, t + 3.0);  // an empty Enter fires a chain: no word, no miss

  EXPECT_EQ(s.LettersTyped(), 3 + 3 + 4);
  EXPECT_EQ(s.LettersAccepted(), 6);
  EXPECT_EQ(s.WrongSubmits(), 1);
  EXPECT_EQ(s.Backspaces(), 1);
  EXPECT_NEAR(s.MissTime(), 0.6, 1e-5);
  EXPECT_NEAR(s.Accuracy(), 0.6, 1e-6);
  EXPECT_EQ(s.Method(), InputMethod::Screen);
}

TEST(TypingStats, AWordStartedAgainAfterBackspacingItAwayCountsFromItsNewStart) {
  TypingStats s;
  s.OnLetter('Q', kScreen, 0, true);
  s.OnBackspace(kScreen, 5, true);  // the line is empty again
  s.OnLetter('Z', kScreen, 9, true);
  s.OnSubmit(1, false, kScreen, 9.5);
  EXPECT_NEAR(s.MissTime(), 0.5, 1e-6);
}

TEST(TypingStats, TheSlowestLettersAreThoseWithTheLongestMeanFromTheKeyBefore) {
  TypingStats s;
  // The first letter of a word is finding the word, not typing it: never timed.
  double t = Type(s, "QAB", 0, 0.1, true);
  s.OnLetter('X', kScreen, t + 50, true);
  s.OnLetter('Z', kScreen, t + 51.0, false);  // Z after 1.0 s
  s.OnLetter('B', kScreen, t + 51.5, false);  // B after 0.5 s: B's mean (0.1 + 0.5) / 2 = 0.3
  s.OnLetter('A', kScreen, t + 51.9, false);  // A after 0.4 s: A's mean (0.1 + 0.4) / 2 = 0.25
  EXPECT_EQ(s.SlowestLetters(3), "ZBA");
  EXPECT_EQ(s.SlowestLetters(1), "Z");
  EXPECT_EQ(TypingStats().SlowestLetters(3), "");
}

TEST(TypingStats, TheMethodIsWhatEveryKeyCameFrom) {
  struct Case {
    std::vector<InputSource> keys;
    InputMethod method;
  };
  const std::vector<Case> cases = {
      {{kKeys, kKeys}, InputMethod::Keyboard},
      {{kScreen}, InputMethod::Screen},
      {{kKeys, kScreen}, InputMethod::Mixed},
  };
  for (const Case& c : cases) {
    TypingStats s;
    for (std::size_t i = 0; i < c.keys.size(); ++i) s.OnLetter('A', c.keys[i], static_cast<double>(i), i == 0);
    EXPECT_EQ(s.Method(), c.method) << ToString(c.method);
    EXPECT_EQ(InputMethodFromString(ToString(c.method)), c.method);
  }
  EXPECT_EQ(InputMethodFromString("braille"), InputMethod::Unknown);
  // A Backspace or a submit from the other source makes it mixed too.
  TypingStats s;
  s.OnLetter('A', kKeys, 0, true);
  s.OnSubmit(1, true, kScreen, 1);
  EXPECT_EQ(s.Method(), InputMethod::Mixed);
}

TEST(TypingStats, StoredCountsComeBackAndValuesNoGameReachesAreRefused) {
  TypingStats s;
  Type(s, "HELLO", 0, 0.25, true, kKeys);
  Type(s, "WROLD", 3, 0.5, false, kKeys);
  const TypingStats::Counts saved = s.GetCounts();
  TypingStats::Counts read = saved;
  read.letterTime = {};
  read.letterCount = {};
  ASSERT_TRUE(TypingStats::LettersFromText(TypingStats::LettersToText(saved), read));
  TypingStats back;
  ASSERT_TRUE(back.SetCounts(read));
  EXPECT_EQ(back.LettersTyped(), 10);
  EXPECT_EQ(back.WrongSubmits(), 1);
  EXPECT_NEAR(back.MissTime(), s.MissTime(), 1e-6);
  EXPECT_EQ(back.SlowestLetters(3), s.SlowestLetters(3));
  EXPECT_EQ(back.Method(), InputMethod::Keyboard);

  std::string spoiltNumber = TypingStats::LettersToText(saved);
  spoiltNumber[0] = 'x';
  for (const std::string& bad : {std::string(), std::string("1:2"), std::string(2000, '1'), spoiltNumber}) {
    TypingStats::Counts c = saved;
    EXPECT_FALSE(TypingStats::LettersFromText(bad, c)) << bad.substr(0, 20);
    EXPECT_EQ(c.letterCount, saved.letterCount) << "a refused text changes nothing";
  }
  std::string extra = TypingStats::LettersToText(saved) + ",1:1";
  TypingStats::Counts c = saved;
  EXPECT_FALSE(TypingStats::LettersFromText(extra, c)) << "27 entries";

  struct Bad {
    const char* what;
    void (*spoil)(TypingStats::Counts&);
  };
  const Bad spoils[] = {
      {"negative letters", [](TypingStats::Counts& k) { k.lettersTyped = -1; }},
      {"NaN miss time", [](TypingStats::Counts& k) { k.missTime = std::numeric_limits<float>::quiet_NaN(); }},
      {"unknown sources", [](TypingStats::Counts& k) { k.sources = 9; }},
      {"negative letter time", [](TypingStats::Counts& k) { k.letterTime[3] = -2; }},
  };
  for (const Bad& b : spoils) {
    TypingStats::Counts k = saved;
    b.spoil(k);
    TypingStats t;
    EXPECT_FALSE(t.SetCounts(k)) << b.what;
    EXPECT_EQ(t.LettersTyped(), 0) << b.what << ": counted from zero";
  }
}

}  // namespace
}  // namespace wf
