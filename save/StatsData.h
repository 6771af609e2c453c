// The player's typing over all games, "stats.dat": per letter how often it was typed, the time it
// took from the key before (within words) and the missed words that went wrong at it, per way of
// typing; the most-missed words; and the totals (games, play time, letters typed, the longest
// chain, the highest level). A game over adds its game right after its record, in a write of
// its own. Other owners keep keys of their own in the same file (the trophies' "trophy_*"):
// this file's code reads and writes only its own keys.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/TypingStats.h"
#include "save/DataHeader.h"

namespace wf {

class RecordData;

// What one finished game gives the stats.
struct GameFigures {
  TypingStats::Counts counts;
  InputMethod method = InputMethod::Unknown;
  std::vector<std::pair<std::string, std::int32_t>> missedWords;
  float playTime = 0;
  std::int32_t bestChain = 0;
  std::int32_t level = 0;
};

class StatsData {
 public:
  struct Letter {
    std::int32_t count = 0;  // typed within a word, so timed
    float time = 0;          // seconds from the key before, summed
    std::int32_t misses = 0;
  };
  using Letters = std::array<Letter, 26>;
  struct Totals {
    std::int32_t games = 0;
    float playTime = 0;  // seconds
    std::int32_t letters = 0;
    std::int32_t bestChain = 0;
    std::int32_t highestLevel = 0;
  };
  using MissedWord = std::pair<std::string, std::int32_t>;

  StatsData();

  // False when the file is missing or damaged (a damaged one is set aside): the stats are then
  // empty, and Begin starts them.
  bool Load();
  // Empty stats that take in the records from i_recordCount on, written at once: a save folder
  // from before the stats (its records are not taken in) or one whose stats were damaged.
  bool Begin(std::int32_t i_recordCount);
  // Called before a game over writes its record: stats never written are written first, so a
  // kill between the record and the stats leaves stats that know to take that record in.
  void BeforeRecord();
  // Takes in the game of the newest record with all its figures, after catching up any record
  // before it the stats missed; written at once. False when that record was already taken in.
  bool TakeGame(const GameFigures& i_game, const RecordData& i_records);
  // Takes in every record the stats missed (the app was ended between a record and its stats)
  // as far as the records tell: a game, its play time and its letters typed (from its
  // characters and accuracy). Answers how many; written when any.
  std::int32_t CatchUp(const RecordData& i_records);

  // The letters of the games typed one way; Unknown: of all games.
  Letters LettersOf(InputMethod i_filter = InputMethod::Unknown) const;
  // Up to i_count letters with the longest mean time of those timed at least i_minCount times,
  // slowest first; equal means in alphabetical order.
  std::string SlowestLetters(std::size_t i_count, InputMethod i_filter = InputMethod::Unknown,
                             std::int32_t i_minCount = kSlowestMinCount) const;
  // Most missed first; equal counts in alphabetical order.
  const std::vector<MissedWord>& MissedWords() const { return _listMissed; }
  const Totals& GetTotals() const { return _totals; }
  // The file place of the first record not yet taken in.
  std::int32_t TakenRecords() const { return _taken; }

  // The daily board's streak, from whoever keeps the daily results; none without a daily board.
  using StreakSource = std::function<std::optional<std::int32_t>()>;
  static void SetDailyStreakSource(StreakSource i_source);
  static std::optional<std::int32_t> DailyStreak();

  static constexpr std::size_t kMissedWordsKept = 200;
  static constexpr std::int32_t kSlowestMinCount = 5;
  // Sums no player reaches (a lifetime of typing is far below them).
  static constexpr std::int32_t kCountMax = 2'000'000'000;
  static constexpr float kSecondsMax = 1e9f;

  DataHeader _header;

 private:
  // The ways of typing kept apart: keyboard, screen keys, mixed.
  static constexpr std::size_t kMethods = 3;
  static int MethodSlot(InputMethod i_method);
  void Clear();
  // Takes in the records from the first not taken up to (not with) file place i_end.
  std::int32_t TakeRecords(const RecordData& i_records, std::int32_t i_end);
  void AddMissed(const std::vector<MissedWord>& i_words);
  bool Save(bool i_allLetters, int i_slot);

  std::array<Letters, kMethods> _letters{};
  std::vector<MissedWord> _listMissed;
  std::size_t _storedMissed = 0;  // missed-word entries the file holds
  Totals _totals;
  std::int32_t _taken = 0;
  bool _isWritten = false;  // the file holds these stats (as of some save)
};

}  // namespace wf
