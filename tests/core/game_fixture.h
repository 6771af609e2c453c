// A game screen in a headless engine, with helpers to build exact boards.
#pragma once

#include <string>
#include <vector>

#include "app/App.h"
#include "board/CellManager.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "tests/support/GameBoard.h"

namespace wf {
namespace test {

// The board fixture with the core's own helpers: level rows of a test's own, and log counts.
class GameTest : public GameBoardTest {
 protected:
  using GameBoardTest::Place;
  WordBlock* Place(int x, int y, int color, const std::string& word, ItemType item = ItemType::None) {
    return GameBoardTest::Place(x, y, static_cast<BlockColor>(color), word, item);
  }

  // A level row of the test's own, made current.
  void UseRow(const LevelInfo& row) {
    _row = row;
    _game->_curLevelInfo = &_row;
  }

  static LevelInfo Row(int id, int blockNum, float ignition, int comboScore, float itemGauge, int totalScore = 1000000,
                       int levelScore = 10) {
    return LevelInfo(id, levelScore, totalScore, blockNum, 5, 4, ignition, 0, comboScore, 0, itemGauge, "");
  }

  int CountLog(const std::string& line) const { return CountLines(Debug::Recent(), line); }

  LevelInfo _row;
};

}  // namespace test
}  // namespace wf
