// One level of a game: its score targets, the board it plays on, its clock and its word list.
// Rows come from the level table "Tables/LevelInfo"; the columns are named like the accessors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/DataTableStore.h"

namespace wf {

class LevelInfo : public DataRow {
 public:
  static constexpr const char* kTableResource = "Tables/LevelInfo";

  // What a row may hold; a row with a value outside is skipped with one log line. The score
  // bounds keep every sum and difference of two scores within int32.
  static constexpr std::int32_t kMaxLevel = 999;
  static constexpr std::int32_t kMaxScore = 100000000;
  static constexpr std::int32_t kMaxColors = 7;      // the block colours there are
  static constexpr std::int32_t kMaxBoardSide = 64;  // cells
  static constexpr float kMinSeconds = 0.01f;        // a fuse that can burn at all
  static constexpr float kMaxSeconds = 3600;
  static constexpr std::int32_t kMaxComboScore = 1000000;
  static constexpr float kMaxItemGauge = 1000000;
  static constexpr std::size_t kMaxNameBytes = 256;  // the word list's name

  LevelInfo() = default;
  LevelInfo(std::int32_t i_id, std::int32_t i_levelScore, std::int32_t i_totalScore, std::int32_t i_blockNum,
            std::int32_t i_boardWidth, std::int32_t i_boardHeight, float i_ignitionTime, float i_bonusTime,
            std::int32_t i_comboScore, std::int32_t i_itemSeed, float i_itemGauge, std::string i_openWord);

  std::int32_t id() const { return _id; }
  std::int32_t levelScore() const { return _levelScore; }
  std::int32_t totalScore() const { return _totalScore; }
  std::int32_t blockNum() const { return _blockNum; }
  std::int32_t boardWidth() const { return _boardWidth; }
  std::int32_t boardHeight() const { return _boardHeight; }
  float ignitionTime() const { return _ignitionTime; }
  float bonusTime() const { return _bonusTime; }
  std::int32_t comboScore() const { return _comboScore; }
  std::int32_t itemSeed() const { return _itemSeed; }
  float itemGauge() const { return _itemGauge; }
  const std::string& openWord() const { return _openWord; }

  int Key() const override { return _id; }
  bool Read(const DataRecord& i_record, std::string& o_error) override;
  void OnAfterSerialized() override {}

 private:
  std::int32_t _id = 0;
  std::int32_t _levelScore = 0;
  std::int32_t _totalScore = 0;
  std::int32_t _blockNum = 0;
  std::int32_t _boardWidth = 0;
  std::int32_t _boardHeight = 0;
  float _ignitionTime = 0;
  float _bonusTime = 0;
  std::int32_t _comboScore = 0;
  std::int32_t _itemSeed = 0;
  float _itemGauge = 0;
  std::string _openWord;  // the word list this level opens ("wordlist_eng5"), or empty
};

// The level table.
class Data_LevelInfo_Sheet : public DataSheetOf<LevelInfo> {};

}  // namespace wf
