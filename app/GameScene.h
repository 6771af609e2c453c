// "Game": the game screen — board, blocks, typing panel and the heads-up display — and the
// templates it creates its cells, blocks and effects from.
#pragma once

namespace wf {

void RegisterGameScene();

// Board geometry of the game screen, canvas units.
struct GameLayout {
  static constexpr float kBoardTop = 132;  // canvas pixels from the top
  static constexpr float kBoardWidth = 700;
  static constexpr float kBoardHeight = 600;
  static constexpr int kColumns = 7;
  static constexpr int kRows = 6;
  static constexpr float CellWidth() { return kBoardWidth / kColumns; }
  static constexpr float CellHeight() { return kBoardHeight / kRows; }
};

}  // namespace wf
