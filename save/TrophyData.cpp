/*
 * Raises each trophy's progress from running games, finished games and stored records, and keeps
 * it with the running totals under prefixed keys. Shared builds the one instance, loads it and
 * catches up on records before handing it out. DuringPlay, FinishGame and CatchUp all go through
 * Raise, which changes memory and names the trophies just won, and then through Write. _records
 * says how many records are already in the totals, so a game is not added from its record a second
 * time.
 */
#include "save/TrophyData.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/InitManager.h"
#include "platform/Log.h"
#include "platform/RunState.h"
#include "save/RecordData.h"

namespace wf {

namespace {

std::unique_ptr<TrophyData> g_shared;

// A trophy id must not be "games", "letters", "chains", "items" or "records", or its key would
// collide with a total or the record count.
std::string KeyOf(const TrophyDef& i_def) { return std::string(TrophyData::kKeyPrefix) + i_def.id; }

// Pairs a key with its field, so Load and Write walk one table and a new total needs just one new
// row.
struct TotalKey {
  const char* key;
  std::int32_t TrophyTotals::*field;
};
constexpr std::array<TotalKey, 4> kTotalKeys{{{"trophy_games", &TrophyTotals::games},
                                              {"trophy_letters", &TrophyTotals::letters},
                                              {"trophy_chains", &TrophyTotals::chains},
                                              {"trophy_items", &TrophyTotals::items}}};
constexpr const char* kRecordsKey = "trophy_records";

}  // namespace

// The order matters: CatchUp compares against the _records that Load reads, and the records are
// fetched after InitManager::Init. g_shared is set before both, so a nested call would get this
// object instead of building a second one.
TrophyData& TrophyData::Shared() {
  if (!g_shared) {
    RunState::Register("TrophyData shared", [] { g_shared.reset(); });
    g_shared = std::make_unique<TrophyData>();
    g_shared->Load();
    InitManager::Init();
    if (const RecordData* records = InitManager::GetRecordData()) g_shared->CatchUp(*records);
  }
  return *g_shared;
}

TrophyData::TrophyData() { _settings.path = kFileName; }

// An index past the table answers false, whereas ProgressOf does not check its index.
bool TrophyData::IsUnlocked(std::size_t i_index) const {
  return i_index < _progress.size() && _progress[i_index] >= Trophies::All()[i_index].goal;
}

void TrophyData::Forget(const std::string& i_reason) {
  Debug::Log(std::string("Save File Damaged : ") + kFileName + " : " + i_reason + " : the trophies start again");
  _progress.fill(0);
  _totals = {};
  _records = 0;
  SaveStore::Transaction tx(_settings);
  // rfind from position 0 matches at the start of the key only: "trophy_games" goes,
  // "missedWord_3" stays.
  for (const SaveStore::Entry& e : SaveStore::Entries(_settings))
    if (e.key.rfind(kKeyPrefix, 0) == 0) SaveStore::Remove(e.key, _settings);
  if (!tx.Commit()) Debug::Log(std::string("TrophyData : the damaged trophies could not be removed from ") + kFileName);
}

// Answers false both for a missing file and for damaged trophies; in either case progress, totals
// and record count are 0.
bool TrophyData::Load() {
  _progress.fill(0);
  _totals = {};
  _records = 0;
  if (!SaveStore::FileExists(_settings)) return false;
  // A key that is missing reads as 0; one that holds what no game writes damages the trophies.
  const auto read = [this](const std::string& i_key, std::int32_t i_max, std::int32_t& o_value) {
    if (!SaveStore::KeyExists(i_key, _settings)) return true;
    const std::optional<std::int32_t> v = SaveStore::LoadInt(i_key, _settings);
    if (!v || *v < 0 || *v > i_max) return false;
    o_value = *v;
    return true;
  };
  const auto defs = Trophies::All();
  // The goal is also the upper limit of the stored value. If a goal were lowered from 100 to 50, a
  // stored 80 would count as damage and clear all trophies, so such a change needs a conversion
  // first.
  for (std::size_t i = 0; i < defs.size(); ++i)
    if (!read(KeyOf(defs[i]), defs[i].goal, _progress[i])) {
      Forget(KeyOf(defs[i]) + " out of range");
      return false;
    }
  for (const TotalKey& t : kTotalKeys)
    if (!read(t.key, INT32_MAX, _totals.*t.field)) {
      Forget(std::string(t.key) + " out of range");
      return false;
    }
  if (!read(kRecordsKey, INT32_MAX, _records)) {
    Forget(std::string(kRecordsKey) + " out of range");
    return false;
  }
  return true;
}

// Expects _totals without the game at hand: Progress receives the two separately, so the callers
// add the game to the totals afterwards.
std::vector<std::int32_t> TrophyData::Raise(const TrophyGame& i_game, bool i_gameOver) {
  std::vector<std::int32_t> won;
  const auto defs = Trophies::All();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    if (!i_gameOver && defs[i].when == TrophyWhen::GameOver) continue;
    // Comparing before and after names a trophy once, on crossing its goal: with a goal of 10,
    // going from 8 to 10 wins it, and staying at 10 does not win it again.
    const bool was = IsUnlocked(i);
    // Progress does not fall: after a 7, a game that reaches 4 leaves 7. Nothing clamps the result
    // here, so Progress must not exceed the goal, or Load would reject the value.
    _progress[i] = std::max(_progress[i], Trophies::Progress(defs[i], i_game, _totals));
    if (!was && IsUnlocked(i)) won.push_back(static_cast<std::int32_t>(i));
  }
  return won;
}

// i_trophies is ignored when i_all is set.
bool TrophyData::Write(const std::vector<std::size_t>& i_trophies, bool i_all) {
  SaveStore::Transaction tx(_settings);
  const auto defs = Trophies::All();
  if (i_all) {
    // A progress of 0 can be left out because a missing key loads as 0.
    for (std::size_t i = 0; i < defs.size(); ++i)
      if (_progress[i] > 0) SaveStore::Save(KeyOf(defs[i]), _progress[i], _settings);
    for (const TotalKey& t : kTotalKeys) SaveStore::Save(t.key, _totals.*t.field, _settings);
    SaveStore::Save(kRecordsKey, _records, _settings);
  } else {
    for (const std::size_t i : i_trophies) SaveStore::Save(KeyOf(defs[i]), _progress[i], _settings);
  }
  const bool ok = tx.Commit();
  if (!ok) Debug::Log(std::string("TrophyData : could not write ") + kFileName);
  return ok;
}

std::vector<std::int32_t> TrophyData::DuringPlay(const TrophyGame& i_game) {
  TrophyGame running = i_game;
  running.isOver = false;
  std::vector<std::int32_t> won = Raise(running, false);
  // Progress that won nothing stays in memory until the next full write, which spares the file a
  // write for each small step.
  if (!won.empty()) Write(std::vector<std::size_t>(won.begin(), won.end()), false);
  return won;
}

// With 11 records taken in, a count of 12 adds the game and sets _records to 12; if 12 were
// already taken in, the totals stay as they are. A count of 0 or less adds the game without moving
// _records.
std::vector<std::int32_t> TrophyData::FinishGame(const TrophyGame& i_game, std::int32_t i_recordCount) {
  TrophyGame over = i_game;
  over.isOver = true;
  std::vector<std::int32_t> won = Raise(over, true);
  // Its record already taken in (read at a start after it went in) counts the game once.
  if (i_recordCount <= 0 || _records < i_recordCount) _totals = Trophies::WithGame(_totals, over);
  _records = std::max(_records, i_recordCount);
  Write({}, true);
  return won;
}

// Writes the one key, leaving progress and totals in the file untouched.
void TrophyData::SkipRecords(std::int32_t i_recordCount) {
  if (i_recordCount <= _records) return;
  _records = i_recordCount;
  SaveStore::Transaction tx(_settings);
  SaveStore::Save(kRecordsKey, _records, _settings);
  if (!tx.Commit()) Debug::Log(std::string("TrophyData : could not write ") + kFileName);
}

std::vector<std::int32_t> TrophyData::CatchUp(const RecordData& i_records) {
  const std::int32_t count = i_records.Count();
  // Fewer records than taken in: rec.dat was lost or reset. Its new records count from here.
  if (count <= _records) {
    // Equal counts are the usual case and need no write; a lower count is saved so that later
    // records are not mistaken for ones already taken in.
    if (count < _records) {
      _records = count;
      Write({}, true);
    }
    return {};
  }
  std::vector<const RecordItem*> missing;
  for (const RecordItem& r : i_records._listRecord)
    if (r._fileIndex >= _records) missing.push_back(&r);
  // Totals build up from game to game, so the records must be replayed in file order for each to
  // be judged against the games before it.
  std::sort(missing.begin(), missing.end(),
            [](const RecordItem* a, const RecordItem* b) { return a->_fileIndex < b->_fileIndex; });
  std::vector<std::int32_t> won;
  for (const RecordItem* r : missing) {
    // A record keeps the game's score, letters, time and accuracy: the trophies of its chains,
    // items and keys are what the game itself decided while it ran.
    TrophyGame g;
    // Fields not set here keep the defaults of TrophyGame.
    g.score = r->_score;
    g.letters = r->_charTotal;
    g.gameTime = r->_time;
    g.accuracy = r->_accuracy;
    g.isOver = true;
    for (const std::int32_t i : Raise(g, true)) won.push_back(i);
    // Comes after Raise for this record and before Raise for the next, which then sees this game
    // in the totals.
    _totals = Trophies::WithGame(_totals, g);
  }
  Debug::Log("TrophyData : took in " + std::to_string(missing.size()) + " record(s) not yet counted");
  _records = count;
  // One write covers all the records; ending before it leaves the old count in the file, and the
  // next start takes the same records in again.
  Write({}, true);
  return won;
}

}  // namespace wf
