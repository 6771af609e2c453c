// The player's trophies, kept in "stats.dat" under keys "trophy_*" only (the file's other keys
// are the play statistics', which another owner writes: they are never touched here).
//
//   "trophy_<id>"      int32  how far the trophy has come, 0 … its goal (won at the goal)
//   "trophy_games", "trophy_letters", "trophy_chains", "trophy_items"
//                      int32  the running totals over the player's games
//   "trophy_records"   int32  the records of rec.dat the totals have taken in
//
// A trophy won during play is written at once; a finished game writes its figures, its totals
// and the record count in one transaction right after its record. A game whose record went in
// but whose trophies did not (the app killed between the two) is taken in from its record at the
// next start, so every game counts once. A trophy value no game writes (past its goal, below 0,
// another type) makes the trophies' part of the file count as absent: its "trophy_*" keys are
// removed, with one log line, and the rest of the file stays as it is.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Trophies.h"
#include "platform/SaveStore.h"

namespace wf {

class RecordData;

class TrophyData {
 public:
  static constexpr const char* kFileName = "stats.dat";
  static constexpr const char* kKeyPrefix = "trophy_";

  // The run's trophies, read from the save folder on first use (taking in records not yet
  // counted); a new run reads them again.
  static TrophyData& Shared();

  TrophyData();

  bool Load();
  // Counts in every record of i_records the trophies have not taken in yet, from what a record
  // keeps (letters, time, accuracy); answers the trophies those won and writes when any changed.
  std::vector<std::int32_t> CatchUp(const RecordData& i_records);

  std::int32_t ProgressOf(std::size_t i_index) const { return _progress[i_index]; }
  bool IsUnlocked(std::size_t i_index) const;
  const TrophyTotals& Totals() const { return _totals; }
  std::int32_t RecordsTaken() const { return _records; }

  // A game running: raises the progress it reaches, writes the trophies it won at once, and
  // answers them (in table order). Game-over trophies are left to FinishGame.
  std::vector<std::int32_t> DuringPlay(const TrophyGame& i_game);
  // A game of the player's over, its record the i_recordCount-th: every trophy's progress, the
  // totals and the record count in one transaction. Answers the trophies it won.
  std::vector<std::int32_t> FinishGame(const TrophyGame& i_game, std::int32_t i_recordCount);
  // A game that counts for nothing (the bot's) wrote a record: only the count moves on, so the
  // next start does not take it in.
  void SkipRecords(std::int32_t i_recordCount);

 private:
  std::vector<std::int32_t> Raise(const TrophyGame& i_game, bool i_gameOver);
  bool Write(const std::vector<std::size_t>& i_trophies, bool i_all);
  void Forget(const std::string& i_reason);

  SaveSettings _settings;
  std::array<std::int32_t, Trophies::kCount> _progress{};
  TrophyTotals _totals;
  std::int32_t _records = 0;
};

}  // namespace wf
