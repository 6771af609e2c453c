#include "save/RecordData.h"

#include <algorithm>
#include <limits>

#include "platform/Log.h"
#include "platform/Time.h"
#include "save/ReplayStore.h"
#include "core/GameMode.h"
#include "save/SaveKeys.h"

namespace wf {

RecordData::RecordData() : _header("rec.dat", 0.1f) {}

const RecordItem* RecordData::Get(std::int32_t i_index) const {
  if (i_index < 0 || i_index >= Count()) return nullptr;
  return &_listRecord[static_cast<std::size_t>(i_index)];
}

void RecordData::ResetRank() {
  for (std::size_t i = 0; i < _listRecord.size(); ++i) _listRecord[i]._rank = static_cast<std::int32_t>(i) + 1;
}

void RecordData::Sort() {
  std::stable_sort(_listRecord.begin(), _listRecord.end(),
                   [](const RecordItem& a, const RecordItem& b) { return compare(a, b) < 0; });
  ResetRank();
}

void RecordData::AddNewData(std::int32_t i_score, std::int32_t i_charTotal, float i_time, float i_accuracy,
                            InputMethod i_inputMethod, const std::string& i_replay, const std::string& i_mode,
                            const std::string& i_date) {
  RecordItem item;
  const Date d = Time::Today();
  item._date = !i_date.empty() ? i_date : std::to_string(d.year) + "/" + std::to_string(d.month) + "/" + std::to_string(d.day);
  item._score = i_score;
  item._charTotal = i_charTotal;
  item._time = i_time;
  item._charPerMin = RecordItem::Speed(i_charTotal, i_time);
  item._accuracy = InRange(i_accuracy, 0.0f, 1.0f) ? i_accuracy : -1;
  item._inputMethod = i_inputMethod;
  item._replay = ReplayStore::IsReplayName(i_replay) ? i_replay : std::string();
  item._mode = i_mode;
  item._fileIndex = _storedCount + static_cast<std::int32_t>(_listUnsaved.size());
  _listRecord.push_back(item);
  _listUnsaved.push_back(item);
  Debug::Log("Add Record : RecordItem");
  Sort();
  _isDirty = true;
  Save();
}

bool RecordData::Load() {
  if (!_header.LoadHeader()) return false;
  _isDirty = false;
  _listRecord.clear();
  _listUnsaved.clear();
  _storedCount = 0;
  const SaveSettings& s = _header.Use();
  const std::int32_t count = SaveStore::Load("count", std::int32_t{0}, s);
  Debug::Log("RecordData : " + std::to_string(count));
  // Every save writes the count with the records it covers, so a count below zero or above the
  // records the file holds was never written by a game: the next record would go to an index no
  // load reads (or past the end of the numbers).
  const std::int32_t present = IndexedEntriesBound(s, {"score_", "charTotal_", "time_", "date_"});
  if (!InRange(count, 0, present)) {
    SaveStore::SetAside(s, "count out of range");
    return false;
  }
  const std::int32_t held = count;
  for (std::int32_t i = 0; i < held; ++i) {
    RecordItem item;
    item._rank = i + 1;
    const std::string n = std::to_string(i);
    item._score = SaveStore::Load("score_" + n, std::int32_t{0}, s);
    item._charTotal = SaveStore::Load("charTotal_" + n, std::int32_t{0}, s);
    item._time = SaveStore::Load("time_" + n, 0.0f, s);
    item._date = SaveStore::LoadString("date_" + n, "", s);
    // Accuracy and input method came later: a record without them (or with a value no game
    // stores) reads them as unknown, and the record itself stands.
    const float accuracy = SaveStore::Load("accuracy_" + n, -1.0f, s);
    item._accuracy = InRange(accuracy, 0.0f, 1.0f) ? accuracy : -1;
    if (item._accuracy < 0 && accuracy != -1.0f) Debug::Log("RecordData : accuracy_" + n + " out of range, read as unknown");
    if (SaveStore::KeyExists("input_" + n, s))
      item._inputMethod = InputMethodFromString(SaveStore::LoadString("input_" + n, "", s));
    // A record no game leaves (below 0, a NaN or endless time) damages the file: the records
    // start again, and the file is set aside.
    const char* damaged = nullptr;
    if (item._score < 0) damaged = "score_";
    else if (item._charTotal < 0) damaged = "charTotal_";
    else if (!InRange(item._time, 0.0f, std::numeric_limits<float>::max())) damaged = "time_";
    if (damaged) {
      _listRecord.clear();
      SaveStore::SetAside(s, damaged + n + " out of range");
      return false;
    }
    // Only a name the game gives is ever joined to the replays folder.
    item._replay = SaveStore::LoadString("replay_" + n, "", s);
    if (!item._replay.empty() && !ReplayStore::IsReplayName(item._replay)) {
      Debug::Log("RecordData : replay_" + n + " is no replay's name, read as none");
      item._replay.clear();
    }
    item._mode = SaveStore::LoadString("mode_" + n, "normal", s);
    if (!IsGameMode(item._mode)) {
      Debug::Log("RecordData : mode_" + n + " unknown, read as normal");
      item._mode = "normal";
    }
    item._fileIndex = i;
    item._charPerMin = RecordItem::Speed(item._charTotal, item._time);
    _listRecord.push_back(std::move(item));
  }
  _storedCount = held;
  Sort();
  return true;
}

bool RecordData::Save() {
  if (!_isDirty) return false;
  const SaveSettings& s = _header.Use();
  SaveStore::Transaction tx(s);
  _header.SaveHeader();
  // Only the new records are written, after those the file holds; the count covers them all.
  for (std::size_t k = 0; k < _listUnsaved.size(); ++k) {
    const RecordItem& r = _listUnsaved[k];
    const std::string n = std::to_string(static_cast<std::size_t>(_storedCount) + k);
    SaveStore::Save("score_" + n, r._score, s);
    SaveStore::Save("charTotal_" + n, r._charTotal, s);
    SaveStore::Save("time_" + n, r._time, s);
    SaveStore::Save("date_" + n, r._date, s);
    SaveStore::Save("accuracy_" + n, r._accuracy, s);
    SaveStore::Save("input_" + n, std::string(ToString(r._inputMethod)), s);
    SaveStore::Save("replay_" + n, r._replay, s);
    SaveStore::Save("mode_" + n, r._mode, s);
  }
  for (const std::int32_t index : _listUnlinked) SaveStore::Save("replay_" + std::to_string(index), std::string(), s);
  const auto count = _storedCount + static_cast<std::int32_t>(_listUnsaved.size());
  SaveStore::Save("count", count, s);
  // A failed write keeps the flag and the new records, so the next save writes them again.
  _isDirty = !tx.Commit();
  if (!_isDirty) {
    _storedCount = count;
    _listUnsaved.clear();
    _listUnlinked.clear();
  }
  return !_isDirty;
}

std::vector<std::string> RecordData::DropOldReplays(std::size_t i_keep) {
  // The list is ranked: the first i_keep with a replay are the best; the i_keep highest file
  // places the last played.
  std::vector<RecordItem*> linked;
  for (RecordItem& r : _listRecord)
    if (!r._replay.empty()) linked.push_back(&r);
  if (linked.size() <= i_keep) return {};
  std::vector<RecordItem*> recent = linked;
  std::sort(recent.begin(), recent.end(), [](const RecordItem* a, const RecordItem* b) { return a->_fileIndex > b->_fileIndex; });
  const std::int32_t lastKept = recent[std::min(i_keep, recent.size()) - 1]->_fileIndex;
  std::vector<std::string> dropped;
  for (std::size_t i = i_keep; i < linked.size(); ++i) {
    RecordItem& r = *linked[i];
    if (r._fileIndex >= lastKept) continue;
    dropped.push_back(r._replay);
    r._replay.clear();
    // A record not yet written goes out with its replay already unlinked.
    const bool unsaved = r._fileIndex >= _storedCount;
    for (RecordItem& u : _listUnsaved)
      if (unsaved && u._fileIndex == r._fileIndex) u._replay.clear();
    if (!unsaved) _listUnlinked.push_back(r._fileIndex);
  }
  if (!dropped.empty()) {
    _isDirty = true;
    Save();
  }
  return dropped;
}

}  // namespace wf
