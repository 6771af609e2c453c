// A game screen in a headless engine, with helpers to build exact boards.
#pragma once

#include <string>
#include <vector>

#include "app/App.h"
#include "board/CellManager.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "tests/support/TestEngine.h"

namespace wf {

// Reaches the core's private steps.
struct GameManagerProbe {
  static void LoadWordList(GameManager& g, const std::string& name) { g.LoadWordList(name); }
  static void ClearMatch(GameManager& g) { g.ClearMatch(); }
  static bool IsBlockMoving(const GameManager& g) { return g.IsBlockMoving(); }
  static void CheckMovable(GameManager& g) { g.CheckMovable(); }
};

namespace test {

class GameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGame();
    _engine->LoadSceneNow("Game");
    Frames(1);
    _game = GameManager::Instance();
    _board = CellManager::Instance();
    ASSERT_NE(_game, nullptr);
    ASSERT_NE(_board, nullptr);
  }

  // Ends the start countdown: the first fill happens in the next frame.
  void SkipCountdown() {
    _board->_initTime = 0.001f;
    Frames(1);
  }

  // An empty, still board: the countdown over, every block gone, no refills.
  void EmptyBoard() {
    SkipCountdown();
    _game->DeleteAllBlock();
    _board->_isEnable = false;
    Frames(1);
  }

  WordBlock* Place(int x, int y, int color, const std::string& word, ItemType item = ItemType::None) {
    bool held = false;
    for (const auto& w : _game->_listWord) held = held || w->_word == word;
    if (!held) {
      auto info = std::make_shared<WordInfo>();
      info->_word = word;
      _game->_listWord.push_back(info);
    }
    WordBlock* b = _game->CreateNewBlock(x, y, color, word);
    if (b && item != ItemType::None) b->SetItem(item);
    return b;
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

  int CountLog(const std::string& line) const {
    int n = 0;
    for (const auto& l : Debug::Recent()) n += l == line;
    return n;
  }

  GameManager* _game = nullptr;
  CellManager* _board = nullptr;
  LevelInfo _row;
};

}  // namespace test
}  // namespace wf
