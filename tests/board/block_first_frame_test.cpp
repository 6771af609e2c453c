// A block is drawn in the frame it is made, before its own start has run: it must look then as a
// new block does (inside its cell, unselected, unmarked), not as the template it is copied from.
// Made at the template's world size it came in a hundred times too large and filled the window
// for a frame, with its selection ring and look-ahead mark showing.
#include <algorithm>
#include <string>

#include "platform/DrawList.h"
#include "tests/support/GameBoard.h"

namespace wf::test {
namespace {

struct Bounds {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Bounds BoundsOf(const DrawMesh& i_mesh) {
  Bounds b{i_mesh.vertices[0].pos.x, i_mesh.vertices[0].pos.y, i_mesh.vertices[0].pos.x, i_mesh.vertices[0].pos.y};
  for (const DrawVertex& v : i_mesh.vertices) {
    b.x0 = std::min(b.x0, v.pos.x);
    b.y0 = std::min(b.y0, v.pos.y);
    b.x1 = std::max(b.x1, v.pos.x);
    b.y1 = std::max(b.y1, v.pos.y);
  }
  return b;
}

bool StartsWith(const std::string& i_text, const char* i_prefix) { return i_text.rfind(i_prefix, 0) == 0; }

class BlockFirstFrame : public GameBoardTest {
 protected:
  // Every block face, ring and mark the frame draws: faces no larger than a cell, and none of the
  // rings or marks a block only shows once it is selected or typed towards.
  void ExpectBlocksDrawnAsNew(const DrawList& i_frame, int i_facesAtLeast) {
    const float cellW = _board->_cellWidth, cellH = _board->_cellHeight;
    int faces = 0;
    for (const DrawItem& item : i_frame.items) {
      if (item.kind != DrawItem::Kind::Mesh || item.mesh.vertices.empty()) continue;
      const std::string& picture = item.mesh.picture;
      EXPECT_FALSE(StartsWith(picture, "Pictures/select_")) << "a new block shows its selection ring";
      EXPECT_FALSE(StartsWith(picture, "Pictures/mark_")) << "a new block shows a look-ahead mark: " << picture;
      if (!StartsWith(picture, "Pictures/block_")) continue;
      ++faces;
      const Bounds b = BoundsOf(item.mesh);
      EXPECT_LE(b.x1 - b.x0, cellW) << picture << " drawn " << b.x1 - b.x0 << " wide";
      EXPECT_LE(b.y1 - b.y0, cellH) << picture << " drawn " << b.y1 - b.y0 << " high";
      EXPECT_GE(b.x0, 0);
      EXPECT_LE(b.x1, kCanvasWidth);
    }
    EXPECT_GE(faces, i_facesAtLeast);
  }
};

TEST_F(BlockFirstFrame, TheBoardsFirstFillLooksLikeNewBlocksInTheFrameItIsMade) {
  // The countdown ends in this frame and the whole board is made in it: drawn before any start.
  SkipCountdown();
  ASSERT_FALSE(_game->_listBlock.empty());
  ExpectBlocksDrawnAsNew(_engine->BuildDrawList(), static_cast<int>(_game->_listBlock.size()));
}

TEST_F(BlockFirstFrame, ABlockMadeInPlayLooksNewBeforeItsFirstFrame) {
  EmptyBoard();
  Hold(true);
  ASSERT_NE(Place(2, 3, BlockColor::Red, "LAMP"), nullptr);
  ExpectBlocksDrawnAsNew(_engine->BuildDrawList(), 1);
  // Its start then takes over: it grows from half size as before.
  Frames(1);
  const WordBlock* b = BlockAt(2, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_LT(b->gameObject()->_localScale.x, 1.0f);
}

}  // namespace
}  // namespace wf::test
