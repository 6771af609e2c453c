/*
 * Builds level rows, either from given values or from a record of the level table. Read goes
 * through three stages: it fetches the columns by name into a separate row, checks the values
 * against the limits of the class, and only then moves the finished row into this object. A failed
 * stage ends the call with false and an error text naming one column.
 */
#include "LevelInfo.h"

#include <utility>

namespace wf {

// Stores the values as given; the limits are checked only in Read.
LevelInfo::LevelInfo(std::int32_t i_id, std::int32_t i_levelScore, std::int32_t i_totalScore, std::int32_t i_blockNum,
                     std::int32_t i_boardWidth, std::int32_t i_boardHeight, float i_ignitionTime, float i_bonusTime,
                     std::int32_t i_comboScore, std::int32_t i_itemSeed, float i_itemGauge, std::string i_openWord)
    : _id(i_id),
      _levelScore(i_levelScore),
      _totalScore(i_totalScore),
      _blockNum(i_blockNum),
      _boardWidth(i_boardWidth),
      _boardHeight(i_boardHeight),
      _ignitionTime(i_ignitionTime),
      _bonusTime(i_bonusTime),
      _comboScore(i_comboScore),
      _itemSeed(i_itemSeed),
      _itemGauge(i_itemGauge),
      _openWord(std::move(i_openWord)) {}

bool LevelInfo::Read(const DataRecord& i_record, std::string& o_error) {
  // Read into a copy so a bad row leaves this one untouched.
  LevelInfo r;
  // Null while all is well, else the column at fault. The else-if chain stops at the first failed
  // fetch, so a row lacking both id and blockNum reports id.
  const char* bad = nullptr;
  if (!i_record.Int("id", r._id)) bad = "id";
  else if (!i_record.Int("levelScore", r._levelScore)) bad = "levelScore";
  else if (!i_record.Int("totalScore", r._totalScore)) bad = "totalScore";
  else if (!i_record.Int("blockNum", r._blockNum)) bad = "blockNum";
  else if (!i_record.Int("boardWidth", r._boardWidth)) bad = "boardWidth";
  else if (!i_record.Int("boardHeight", r._boardHeight)) bad = "boardHeight";
  else if (!i_record.Float("ignitionTime", r._ignitionTime)) bad = "ignitionTime";
  else if (!i_record.Float("bonusTime", r._bonusTime)) bad = "bonusTime";
  else if (!i_record.Int("comboScore", r._comboScore)) bad = "comboScore";
  else if (!i_record.Int("itemSeed", r._itemSeed)) bad = "itemSeed";
  else if (!i_record.Float("itemGauge", r._itemGauge)) bad = "itemGauge";
  else if (!i_record.String("openWord", r._openWord)) bad = "openWord";
  if (bad) {
    o_error = std::string(i_record.Has(bad) ? "bad value in column " : "missing column ") + bad;
    return false;
  }
  // Values the game cannot play with: a row that held them would overflow the level bar's
  // arithmetic, open a board of millions of cells or never fire its fuse.
  const auto outside = [](auto v, auto lo, auto hi) { return !(v >= lo && v <= hi); };
  // Both bounds are allowed values, and a NaN counts as outside because it fails the comparisons.
  // The lower bound of totalScore is the row's own levelScore, already checked by then: levelScore
  // 500 with totalScore 400 is refused for totalScore, while 500 with 500 passes.
  if (outside(r._id, 1, kMaxLevel)) bad = "id";
  else if (outside(r._levelScore, 0, kMaxScore)) bad = "levelScore";
  else if (outside(r._totalScore, r._levelScore, kMaxScore)) bad = "totalScore";
  else if (outside(r._blockNum, 1, kMaxColors)) bad = "blockNum";
  else if (outside(r._boardWidth, 1, kMaxBoardSide)) bad = "boardWidth";
  else if (outside(r._boardHeight, 1, kMaxBoardSide)) bad = "boardHeight";
  else if (outside(r._ignitionTime, kMinSeconds, kMaxSeconds)) bad = "ignitionTime";
  else if (outside(r._bonusTime, 0.0f, kMaxSeconds)) bad = "bonusTime";
  else if (outside(r._comboScore, 0, kMaxComboScore)) bad = "comboScore";
  else if (outside(r._itemGauge, 0.0f, kMaxItemGauge)) bad = "itemGauge";
  else if (r._openWord.size() > kMaxNameBytes) bad = "openWord";
  if (bad) {
    o_error = std::string("value out of range in column ") + bad;
    return false;
  }
  *this = std::move(r);
  return true;
}

}  // namespace wf
