/*
 * Adds finished games to running sums held in memory and mirrors them to keys of the save file.
 * Load fills the sums from the file or Begin starts them empty; at a game over BeforeRecord runs
 * first, then the record is written, then TakeGame adds the game. _taken, the file place of the
 * first record not yet counted, ties the sums to the records: TakeGame and CatchUp pass over what
 * lies below it and then move it on. The sums grow through AddCount and AddSeconds, whose caps are
 * the limits Load checks, so a capped sum still loads.
 */
#include "save/StatsData.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Log.h"
#include "platform/RunState.h"
#include "save/RecordData.h"
#include "save/SaveKeys.h"

namespace wf {

namespace {

// The order must match the slots of MethodSlot. The names are part of the saved keys: with one
// renamed, the figures stored under the old name would no longer be found and would read as 0.
constexpr std::array<const char*, 3> kMethodNames{"keyboard", "screen", "mixed"};
constexpr std::size_t kWordMaxBytes = 32;

StatsData::StreakSource& StreakSourceSlot() {
  static StatsData::StreakSource source;
  return source;
}

// Adds in 64 bits, so the sum cannot overflow before it is clamped: 1,999,999,999 + 5 gives
// 2,000,000,000. A result below 0 becomes 0.
std::int32_t AddCount(std::int32_t i_a, std::int64_t i_b) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{i_a} + i_b, 0, StatsData::kCountMax));
}
// A negative, infinite or NaN addend counts as 0; one such value let in would spoil the sum for
// good.
float AddSeconds(float i_a, float i_b) {
  const float sum = i_a + (std::isfinite(i_b) && i_b > 0 ? i_b : 0.0f);
  return std::min(sum, StatsData::kSecondsMax);
}

// Slot 1 and letter 2 with "time" give "time_screen_C". Load and Save both build their keys here,
// so they cannot drift apart.
std::string LetterKey(const char* i_what, std::size_t i_slot, std::size_t i_letter) {
  return std::string(i_what) + "_" + kMethodNames[i_slot] + "_" + static_cast<char>('A' + i_letter);
}

// A missed word as a game stores it: capital letters, no longer than any word of the lists.
bool IsWord(const std::string& i_word) {
  // Load treats a stored word that fails this test as damage, so AddMissed applies the same test
  // before a word enters the list.
  return !i_word.empty() && i_word.size() <= kWordMaxBytes &&
         std::all_of(i_word.begin(), i_word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

StatsData::StatsData() : _header("stats.dat", 0.1f) {}

// -1 stands for no single way of typing: TakeGame then leaves the letters alone, Save writes none
// of them and LettersOf sums all slots.
int StatsData::MethodSlot(InputMethod i_method) {
  switch (i_method) {
    case InputMethod::Keyboard: return 0;
    case InputMethod::Screen: return 1;
    case InputMethod::Mixed: return 2;
    case InputMethod::Unknown: break;
  }
  return -1;
}

// _isWritten is left as it is here; Load sets it on success and Begin assigns it afresh.
void StatsData::Clear() {
  _letters = {};
  _listMissed.clear();
  _storedMissed = 0;
  _totals = Totals{};
  _taken = 0;
}

void StatsData::SetDailyStreakSource(StreakSource i_source) {
  // Once this reset has run, DailyStreak answers none until a source is set again.
  RunState::Register("StatsData streak source", [] { StreakSourceSlot() = nullptr; });
  StreakSourceSlot() = std::move(i_source);
}

std::optional<std::int32_t> StatsData::DailyStreak() {
  const StreakSource& source = StreakSourceSlot();
  // Calling an empty std::function throws, so the slot is tested first.
  return source ? source() : std::nullopt;
}

// Starts from empty stats and ends with all of the file's figures or with none: the first bad
// value is remembered in damaged, and the check after the reads then drops everything.
bool StatsData::Load() {
  Clear();
  if (!_header.LoadHeader()) return false;
  const SaveSettings& s = _header.Use();
  // One read of the whole file: the keys are many, and only this file's own are looked at.
  std::map<std::string, SaveStore::Value> values;
  for (auto& e : SaveStore::Entries(s)) values.emplace(std::move(e.key), std::move(e.value));
  // Points at a key inside values or at a literal; map nodes do not move, so it stays valid until
  // the reason is built.
  const char* damaged = nullptr;
  // A missing key is a plain 0, while a value of another type or outside 0 to i_max marks the file
  // as damaged.
  const auto count = [&](const std::string& i_key, std::int32_t i_max = kCountMax) -> std::int32_t {
    const auto at = values.find(i_key);
    if (at == values.end()) return 0;
    const auto* v = std::get_if<std::int32_t>(&at->second);
    if (!v || !InRange(*v, 0, i_max)) {
      if (!damaged) damaged = at->first.c_str();
      return 0;
    }
    return *v;
  };
  const auto seconds = [&](const std::string& i_key) -> float {
    const auto at = values.find(i_key);
    if (at == values.end()) return 0;
    const auto* v = std::get_if<float>(&at->second);
    if (!v || !InRange(*v, 0.0f, kSecondsMax)) {
      if (!damaged) damaged = at->first.c_str();
      return 0;
    }
    return *v;
  };
  _taken = count("taken");
  _totals.games = count("games");
  _totals.playTime = seconds("playTime");
  _totals.letters = count("letters");
  // This limit and the 20 for the level are the clamps of TakeGame. Raise them in both places, or
  // a file written by a game would be set aside at the next load.
  _totals.bestChain = count("bestChain", 1000);
  _totals.highestLevel = count("highestLevel", 20);
  for (std::size_t m = 0; m < kMethods; ++m)
    for (std::size_t i = 0; i < 26; ++i) {
      Letter& l = _letters[m][i];
      l.count = count(LetterKey("count", m, i));
      l.time = seconds(LetterKey("time", m, i));
      l.misses = count(LetterKey("miss", m, i));
    }
  // The list is bounded by what the file holds and by the number a save keeps.
  const std::int32_t missed = count("missedWords", static_cast<std::int32_t>(kMissedWordsKept));
  for (std::int32_t i = 0; i < missed && !damaged; ++i) {
    const std::string n = std::to_string(i);
    const auto at = values.find("missedWord_" + n);
    const std::string* word = at == values.end() ? nullptr : std::get_if<std::string>(&at->second);
    // A missing count reads as 0 and so fails the test below, just like a missing word.
    const std::int32_t times = count("missedCount_" + n);
    if (!word || !IsWord(*word) || times <= 0) {
      damaged = "missedWord_";
      break;
    }
    _listMissed.emplace_back(*word, times);
  }
  if (damaged) {
    const std::string reason = std::string(damaged) + " out of range";
    Clear();
    SaveStore::SetAside(s, reason);
    return false;
  }
  // Save compares this with the new length of the list to find entries the file no longer needs.
  _storedMissed = _listMissed.size();
  AddMissed({});  // in order, whatever order the file had them in
  _isWritten = true;
  return true;
}

// A negative count is taken as 0. With 12 records, _taken starts at 12: places 0 to 11 stay
// uncounted and place 12 is the first to be added. The answer is whether the file was written, so
// it is false for a count of 0 as well.
bool StatsData::Begin(std::int32_t i_recordCount) {
  Clear();
  _taken = std::max(0, i_recordCount);
  Debug::Log("StatsData : begun at record " + std::to_string(_taken));
  // A fresh install writes nothing until it has something to keep: its first game over writes
  // the file before the record (BeforeRecord).
  _isWritten = _taken > 0 && Save(true, -1);
  return _isWritten;
}

void StatsData::BeforeRecord() {
  // After a failed write the flag stays false, so the next game over tries again.
  if (!_isWritten) _isWritten = Save(true, -1);
}

// Merges by word: one held with 3 misses and given 2 more ends at 5. Words that Load would reject
// are passed over. An empty i_words still sorts and cuts the list.
void StatsData::AddMissed(const std::vector<MissedWord>& i_words) {
  for (const MissedWord& missed : i_words) {
    const std::string& word = missed.first;
    const std::int32_t times = missed.second;
    if (!IsWord(word) || times <= 0) continue;
    const auto at = std::find_if(_listMissed.begin(), _listMissed.end(),
                                 [&word](const MissedWord& m) { return m.first == word; });
    if (at != _listMissed.end()) at->second = AddCount(at->second, times);
    else _listMissed.emplace_back(word, std::min(times, kCountMax));
  }
  // The alphabetical tie-break makes the order complete, so which words fall to the cut below does
  // not depend on the order they came in.
  std::sort(_listMissed.begin(), _listMissed.end(), [](const MissedWord& a, const MissedWord& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  // A word cut here loses its count; missed again later, it starts from the new misses alone.
  if (_listMissed.size() > kMissedWordsKept) _listMissed.resize(kMissedWordsKept);
}

// Adds the records with _taken <= _fileIndex < i_end and writes nothing itself; saving is left to
// the callers. Chains, levels, letter figures and missed words stay untouched.
std::int32_t StatsData::TakeRecords(const RecordData& i_records, std::int32_t i_end) {
  std::int32_t caught = 0;
  for (std::int32_t i = 0; i < i_records.Count(); ++i) {
    const RecordItem* r = i_records.Get(i);
    if (!r || r->_fileIndex < _taken || r->_fileIndex >= i_end) continue;
    ++caught;
    _totals.games = AddCount(_totals.games, 1);
    _totals.playTime = AddSeconds(_totals.playTime, r->_time);
    // The record keeps the letters of accepted words and their share of all letters typed.
    const double typed = r->_accuracy > 0 ? std::round(r->_charTotal / static_cast<double>(r->_accuracy)) : r->_charTotal;
    // A tiny accuracy can make the quotient too large for an integer; the cap keeps the cast
    // defined.
    _totals.letters = AddCount(_totals.letters, static_cast<std::int64_t>(std::min(typed, 1e9)));
  }
  if (caught > 0) Debug::Log("StatsData : caught up " + std::to_string(caught) + " records from rec.dat");
  // Moves on to i_end even if some places in between had no record, so those are not looked for
  // again.
  _taken = std::max(_taken, i_end);
  return caught;
}

// With 50 taken and only 3 records present, _taken drops to 3: those three are not added, and the
// next one, at place 3, will be.
std::int32_t StatsData::CatchUp(const RecordData& i_records) {
  const std::int32_t count = i_records.Count();
  // Records that started again (their file was damaged) begin at place 0 once more.
  const bool restarted = _taken > count;
  if (restarted) {
    Debug::Log("StatsData : the records start again, taken in from record " + std::to_string(count));
    _taken = count;
  }
  const std::int32_t caught = TakeRecords(i_records, count);
  // A restart is saved even when nothing was caught, or the lowered _taken would be lost. Slot -1
  // leaves out the letters, which records do not change.
  if (caught > 0 || restarted) Save(false, -1);
  return caught;
}

// Must run after the game's record was added, since the last place is taken to be this game's.
// With 8 records and _taken at 6, place 6 is added from its record, place 7 from i_game, and
// _taken becomes 8.
bool StatsData::TakeGame(const GameFigures& i_game, const RecordData& i_records) {
  const std::int32_t index = i_records.Count() - 1;
  if (index < 0 || index < _taken) {
    Debug::Log("StatsData : record " + std::to_string(index) + " already taken in");
    return false;
  }
  // Records before the game's own that were missed come from the records alone.
  TakeRecords(i_records, index);
  _taken = index + 1;
  _totals.games = AddCount(_totals.games, 1);
  _totals.playTime = AddSeconds(_totals.playTime, i_game.playTime);
  _totals.letters = AddCount(_totals.letters, i_game.counts.lettersTyped);
  _totals.bestChain = std::max(_totals.bestChain, std::clamp(i_game.bestChain, 0, 1000));
  _totals.highestLevel = std::max(_totals.highestLevel, std::clamp(i_game.level, 0, 20));
  const int slot = MethodSlot(i_game.method);
  // A game of unknown method still counts in the totals and the missed words.
  if (slot >= 0) {
    Letters& letters = _letters[static_cast<std::size_t>(slot)];
    for (std::size_t i = 0; i < 26; ++i) {
      letters[i].count = AddCount(letters[i].count, i_game.counts.letterCount[i]);
      letters[i].time = AddSeconds(letters[i].time, i_game.counts.letterTime[i]);
      letters[i].misses = AddCount(letters[i].misses, i_game.counts.letterMiss[i]);
    }
  }
  AddMissed(i_game.missedWords);
  return Save(false, slot);
}

// With i_allLetters all 234 letter keys are written (3 ways, 26 letters, 3 figures); otherwise the
// 78 of i_slot, or none for -1.
bool StatsData::Save(bool i_allLetters, int i_slot) {
  const SaveSettings& s = _header.Use();
  SaveStore::Transaction tx(s);
  _header.SaveHeader();
  SaveStore::Save("taken", _taken, s);
  SaveStore::Save("games", _totals.games, s);
  SaveStore::Save("playTime", _totals.playTime, s);
  SaveStore::Save("letters", _totals.letters, s);
  SaveStore::Save("bestChain", _totals.bestChain, s);
  SaveStore::Save("highestLevel", _totals.highestLevel, s);
  // A game changes the letters of the one way it was typed only.
  for (std::size_t m = 0; m < kMethods; ++m) {
    if (!i_allLetters && static_cast<int>(m) != i_slot) continue;
    for (std::size_t i = 0; i < 26; ++i) {
      const Letter& l = _letters[m][i];
      SaveStore::Save(LetterKey("count", m, i), l.count, s);
      SaveStore::Save(LetterKey("time", m, i), l.time, s);
      SaveStore::Save(LetterKey("miss", m, i), l.misses, s);
    }
  }
  for (std::size_t i = 0; i < _listMissed.size(); ++i) {
    const std::string n = std::to_string(i);
    SaveStore::Save("missedWord_" + n, _listMissed[i].first, s);
    SaveStore::Save("missedCount_" + n, _listMissed[i].second, s);
  }
  for (std::size_t i = _listMissed.size(); i < _storedMissed; ++i) {
    const std::string n = std::to_string(i);
    SaveStore::Remove("missedWord_" + n, s);
    SaveStore::Remove("missedCount_" + n, s);
  }
  // Load reads exactly this many entries, so the number belongs in the same transaction as the
  // words.
  SaveStore::Save("missedWords", static_cast<std::int32_t>(_listMissed.size()), s);
  const bool ok = tx.Commit();
  // The two fields describe the file, so they change only once the commit has succeeded.
  if (ok) {
    _storedMissed = _listMissed.size();
    _isWritten = true;
  } else Debug::Log("StatsData : could not be written");
  return ok;
}

StatsData::Letters StatsData::LettersOf(InputMethod i_filter) const {
  const int slot = MethodSlot(i_filter);
  if (slot >= 0) return _letters[static_cast<std::size_t>(slot)];
  Letters sum{};
  for (const Letters& letters : _letters)
    for (std::size_t i = 0; i < 26; ++i) {
      sum[i].count = AddCount(sum[i].count, letters[i].count);
      sum[i].time = AddSeconds(sum[i].time, letters[i].time);
      sum[i].misses = AddCount(sum[i].misses, letters[i].misses);
    }
  return sum;
}

// A letter with 3 s over 5 keys (0.6) comes before one with 10 s over 20 (0.5). The minimum is
// raised to at least 1, which keeps a count of 0 out of the division. Fewer letters, or an empty
// string, come back when too few qualify.
std::string StatsData::SlowestLetters(std::size_t i_count, InputMethod i_filter, std::int32_t i_minCount) const {
  const Letters letters = LettersOf(i_filter);
  std::vector<std::pair<float, char>> means;
  for (std::size_t i = 0; i < 26; ++i)
    if (letters[i].count >= std::max(1, i_minCount))
      means.emplace_back(letters[i].time / static_cast<float>(letters[i].count), static_cast<char>('A' + i));
  // The means were added from A to Z, and a stable sort keeps that order among equals.
  std::stable_sort(means.begin(), means.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string out;
  for (std::size_t i = 0; i < means.size() && i < i_count; ++i) out += means[i].second;
  return out;
}

}  // namespace wf
