// "Game": the game screen — board, blocks, typing panel and the heads-up display — and the
// templates it creates its cells, blocks and effects from.
#pragma once

#include "platform/Math.h"

namespace wf {

void RegisterGameScene();
// Builds the game screen into the scene being loaded (a watched replay's scene is one with its
// own controls over it).
void BuildGameScreen();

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

// Where the parts of a block's face lie, in the face's local units (origin at its centre, y up;
// each rectangle by its lower-left corner). Three bands: the marks above the word, the word, the
// item icon below it; no part lies over another.
struct BlockLayout {
  static constexpr int kMaxWordSize = 25;  // its line (30 units high) fills the word's band
  Rect word;                               // the word's line
  Rect item;                               // the item icon, bottom-right
  Rect mark;                               // the look-ahead mark, top-right, a little past the face's corner
  Rect shape;                              // the colour's shape mark, drawn in the face picture's top-left corner
  static constexpr BlockLayout For(Vec2 i_face) {
    const float w = i_face.x / 2, h = i_face.y / 2;
    BlockLayout out;
    out.word = {-w, -h + 30, i_face.x, 30};
    out.item = {w - 30, -h + 2, 28, 28};
    out.mark = {w - 35, h - 36, 42, 42};
    // The face picture (128 pixels) draws the shape and its shadow in pixels 9 to 47 of its
    // top-left corner (tools/make_pictures.cpp, markShape).
    out.shape = {-w + i_face.x * 9.0f / 128, h - i_face.y * 47.0f / 128, i_face.x * 38.0f / 128, i_face.y * 38.0f / 128};
    return out;
  }
};

}  // namespace wf
