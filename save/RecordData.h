// The play records, "rec.dat": every finished game, ranked by score, highest first. The file holds
// them in the order they were played (a load ranks them): a new record is written as one more
// entry, so a game over costs the same with ten records as with ten thousand.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/TypingStats.h"
#include "save/DataHeader.h"

namespace wf {

class RecordItem {
 public:
  std::int32_t _rank = 0;
  std::int32_t _score = 0;
  std::int32_t _charTotal = 0;
  float _charPerMin = 0;
  float _time = 0;
  std::string _date;
  // Letters of accepted words over letters typed, 0..1; below 0 when unknown (a record from
  // before they were kept, or a game with nothing typed).
  float _accuracy = -1;
  InputMethod _inputMethod = InputMethod::Unknown;
  // The game's replay in the replays folder ("00000042.wfr"), empty when it has none; and how
  // it was played. Records from before them read as no replay and "normal".
  std::string _replay;
  std::string _mode = "normal";
  // The record's place in the file: the order the games were played.
  std::int32_t _fileIndex = 0;

  // Characters per minute: characters × 60 ÷ seconds, 0 without time played (or with a time
  // so short that the speed is no number).
  static float Speed(std::int32_t i_charTotal, float i_time) {
    const float speed = i_time > 0 ? static_cast<float>(i_charTotal) * 60.0f / i_time : 0.0f;
    return std::isfinite(speed) ? speed : 0.0f;
  }
};

class RecordData {
 public:
  RecordData();

  std::int32_t Count() const { return static_cast<std::int32_t>(_listRecord.size()); }
  const RecordItem* Get(std::int32_t i_index) const;
  // i_date is the record's day as the records write it ("YYYY/M/D"); empty: today's local date.
  void AddNewData(std::int32_t i_score, std::int32_t i_charTotal, float i_time, float i_accuracy = -1,
                  InputMethod i_inputMethod = InputMethod::Unknown, const std::string& i_replay = "",
                  const std::string& i_mode = "normal", const std::string& i_date = "");
  // Unlinks the replays of all records but the i_keep best and the i_keep last played, and
  // answers their file names for removal; the file is written when any went.
  std::vector<std::string> DropOldReplays(std::size_t i_keep = kKeptReplays);
  static constexpr std::size_t kKeptReplays = 100;
  bool Load();
  bool Save();

  DataHeader _header;
  std::vector<RecordItem> _listRecord;

 private:
  static int compare(const RecordItem& i_a, const RecordItem& i_b) { return i_a._score > i_b._score ? -1 : 1; }
  void ResetRank();
  void Sort();
  bool _isDirty = false;
  std::int32_t _storedCount = 0;            // entries the file holds, as the last load or save left it
  std::vector<RecordItem> _listUnsaved;     // records added since, in the order they were played
  std::vector<std::int32_t> _listUnlinked;  // stored records whose replay went since
};

}  // namespace wf
