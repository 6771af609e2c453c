// The game screen for board tests: the "Game" scene loaded in a headless engine, with helpers
// to get past the start countdown, empty the board, hold the game still and place blocks with
// chosen colours, words and items.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/App.h"
#include "board/Cell.h"
#include "board/CellManager.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/support/SkipTutorial.h"
#include "tests/support/TestEngine.h"

namespace wf::test {

// Sound requests as the debug log shows them.
inline constexpr const char* kSoundUnselect = "SoundPlay : 201, False";
inline constexpr const char* kSoundCrush = "SoundPlay : 203, False";
inline constexpr const char* kSoundCreate = "SoundPlay : 204, False";
inline constexpr const char* kSoundLand = "SoundPlay : 205, False";
inline constexpr const char* kSoundAreaItem = "SoundPlay : 230, False";
inline constexpr const char* kSoundClockItem = "SoundPlay : 231, False";

inline int CountLines(const std::vector<std::string>& i_lines, const std::string& i_line) {
  return static_cast<int>(std::count(i_lines.begin(), i_lines.end(), i_line));
}

// Scene roots (effects are made as roots) with the given name.
inline std::vector<GameObject*> RootsNamed(const Engine& i_engine, const std::string& i_name) {
  std::vector<GameObject*> out;
  for (GameObject* r : i_engine.Roots())
    if (r->Name() == i_name && !r->IsDestroying()) out.push_back(r);
  return out;
}

class GameBoardTest : public EngineTest {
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
    if (_skipTutorial) SkipTutorial(*_engine);
  }

  bool _skipTutorial = true;  // screen tests keep the tutorial to close it themselves

  // Ends the start countdown: the board's first fill happens in this frame.
  void SkipCountdown() {
    _board->_initTime = 0.001f;
    Frames(1);
  }

  // The countdown over, every block gone and no refill from the top cells.
  void EmptyBoard() {
    SkipCountdown();
    _board->_isEnable = false;
    _game->DeleteAllBlock();
    Frames(1);
    Debug::Drain();
  }

  // Holds the game's own frame work (falls, the fuse, the shuffle check) or lets it run again.
  // Delayed clearings still run: they belong to the blocks.
  void Hold(bool i_hold) { _game->_isGamePause = i_hold; }

  // A block of a chosen colour and word in a cell, as the "place" command makes it.
  WordBlock* Place(int i_x, int i_y, BlockColor i_color, const std::string& i_word, ItemType i_item = ItemType::None) {
    _game->AddWord(i_word);
    WordBlock* b = _game->CreateNewBlock(i_x, i_y, static_cast<int>(i_color), i_word);
    EXPECT_NE(b, nullptr) << "no block made at " << i_x << ", " << i_y;
    if (b && i_item != ItemType::None) b->SetItem(i_item);
    return b;
  }

  Cell* CellAt(int i_x, int i_y) const { return _board->GetCell(i_x, i_y); }
  WordBlock* BlockAt(int i_x, int i_y) const {
    const Cell* c = CellAt(i_x, i_y);
    return c ? c->_block.Get() : nullptr;
  }

  // Runs frames until the condition holds or the frame budget is spent; answers whether it held.
  template <class Done>
  bool FramesUntil(Done i_done, int i_maxFrames) {
    for (int i = 0; i < i_maxFrames; ++i) {
      if (i_done()) return true;
      Frames(1);
    }
    return i_done();
  }

  GameManager* _game = nullptr;
  CellManager* _board = nullptr;
};

}  // namespace wf::test
