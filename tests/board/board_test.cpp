// The board: the grid of cells and how cells are found, which cells touch, the scan for
// same-colour groups, each level's block area with its stone cells and break effects, the
// board rectangle fitted to its guide, and the top cells that ask for new blocks.
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/GameBoard.h"

namespace wf {
namespace {

constexpr const char* kBreakStone = "Prefabs/EffBreakStone";

class BoardGrid : public test::GameBoardTest {};

// ---------------------------------------------------------------- the grid --

TEST_F(BoardGrid, SceneBuildsTheFullGridOfCellsInRowOrder) {
  ASSERT_EQ(_board->_width, 7);
  ASSERT_EQ(_board->_height, 6);
  ASSERT_EQ(_board->_listCell.size(), 42u);
  for (int y = 0; y < _board->_height; ++y)
    for (int x = 0; x < _board->_width; ++x) {
      SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y);
      Cell* c = _board->GetCell(x, y);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->_x, x);
      EXPECT_EQ(c->_y, y);
      EXPECT_EQ(c, _board->_listCell[static_cast<std::size_t>(x + y * _board->_width)].Get());
    }
}

TEST_F(BoardGrid, GetCellOutsideTheGridGivesNone) {
  const std::pair<int, int> outside[] = {
      {-1, 0}, {0, -1}, {_board->_width, 0}, {0, _board->_height}, {-1, -1}, {_board->_width, _board->_height}, {3, 1000},
  };
  for (const auto& [x, y] : outside) {
    SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
    EXPECT_EQ(_board->GetCell(x, y), nullptr);
  }
}

TEST_F(BoardGrid, GetCellCountsRowsByTheBoardWidth) {
  Cell* c = _board->GetCell(2, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c, _board->_listCell[2 + static_cast<std::size_t>(_board->_width)].Get());
  EXPECT_EQ(c->_x, 2);
  EXPECT_EQ(c->_y, 1);
  // The last cell of a row and the first of the next are neighbours in the list only.
  EXPECT_EQ(_board->GetCell(6, 0), _board->_listCell[6].Get());
  EXPECT_EQ(_board->GetCell(0, 1), _board->_listCell[7].Get());
}

TEST_F(BoardGrid, CellsTouchThemselvesAndTheirEightNeighboursOnly) {
  const Cell* centre = _board->GetCell(2, 2);
  ASSERT_NE(centre, nullptr);
  struct Case {
    int x, y;
    bool touches;
  };
  const Case cases[] = {
      {2, 2, true},  {1, 1, true},  {3, 3, true},  {1, 3, true},  {3, 1, true},  // itself and the diagonals
      {2, 1, true},  {2, 3, true},  {1, 2, true},  {3, 2, true},                 // straight neighbours
      {4, 2, false}, {0, 2, false}, {2, 4, false}, {2, 0, false},                // two columns or rows away
      {4, 3, false}, {3, 4, false}, {0, 0, false}, {4, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.x << ", " << c.y);
    const Cell* other = _board->GetCell(c.x, c.y);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(centre->IsConnected(other), c.touches);
    EXPECT_EQ(other->IsConnected(centre), c.touches);
  }
  EXPECT_FALSE(centre->IsConnected(nullptr));
}

TEST_F(BoardGrid, BoardRectangleTakesItsGuidesPlaceAndHeight) {
  const RectTransform* board = _board->_rtRoot.Get();
  ASSERT_NE(board, nullptr);
  const GameObject* guideObject = nullptr;
  for (GameObject* r : _engine->Roots())
    if (GameObject* g = r->FindDescendant("BoardGuide")) guideObject = g;
  ASSERT_NE(guideObject, nullptr);
  const auto* guide = guideObject->GetComponent<RectTransform>();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(board->gameObject()->_localPosition, guideObject->_localPosition);
  EXPECT_FLOAT_EQ(board->_size.y, guide->_size.y);
  // The cells share the board rectangle out evenly, the first at the lower left.
  EXPECT_FLOAT_EQ(_board->_cellWidth, board->_size.x / 7);
  EXPECT_FLOAT_EQ(_board->_cellHeight, board->_size.y / 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) {
      SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y);
      const Vec3 p = _board->GetCell(x, y)->gameObject()->_localPosition;
      EXPECT_NEAR(p.x, -board->_size.x / 2 + (static_cast<float>(x) + 0.5f) * _board->_cellWidth, 1e-3f);
      EXPECT_NEAR(p.y, -board->_size.y / 2 + (static_cast<float>(y) + 0.5f) * _board->_cellHeight, 1e-3f);
    }
}

// ---------------------------------------------------------------- group scan --

class BoardGroups : public test::GameBoardTest {
 protected:
  void SetUp() override {
    GameBoardTest::SetUp();
    EmptyBoard();
    Hold(true);
  }
};

struct Placed {
  int x, y;
  BlockColor color;
  int connectCount;  // what the scan leaves on the block
};

struct GroupCase {
  const char* name;
  std::vector<Placed> blocks;
  bool noGroupOfThree;
};

TEST_F(BoardGroups, ScanCountsEachGroupAndAnswersWhetherNoneHasThree) {
  const std::vector<GroupCase> cases = {
      {"three of one colour on a diagonal",
       {{1, 1, BlockColor::Red, 3}, {2, 2, BlockColor::Red, 3}, {3, 3, BlockColor::Red, 3}},
       false},
      {"a pair and one of another colour, all touching",
       {{1, 1, BlockColor::Red, 2}, {2, 1, BlockColor::Red, 2}, {1, 2, BlockColor::Blue, 1}},
       true},
      {"two of a colour parted by another colour",
       {{1, 1, BlockColor::Green, 1}, {2, 1, BlockColor::Blue, 1}, {3, 1, BlockColor::Green, 1}},
       true},
      {"a bent line of four beside a pair",
       {{1, 1, BlockColor::Yellow, 4},
        {2, 2, BlockColor::Yellow, 4},
        {3, 2, BlockColor::Yellow, 4},
        {4, 1, BlockColor::Yellow, 4},
        {5, 3, BlockColor::Red, 2},
        {5, 4, BlockColor::Red, 2}},
       false},
      {"an empty board", {}, true},
  };
  int n = 0;
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    _game->DeleteAllBlock();
    Frames(1);
    std::vector<WordBlock*> made;
    for (const Placed& p : c.blocks) made.push_back(Place(p.x, p.y, p.color, "QZG" + std::to_string(n++)));
    for (WordBlock* b : made) ASSERT_NE(b, nullptr);
    for (WordBlock* b : made) b->_connectCount = -1;
    EXPECT_EQ(_board->CheckLoseGame(), c.noGroupOfThree);
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->_connectCount, c.blocks[i].connectCount) << "block " << i;
  }
}

// ---------------------------------------------------------------- block area --

class BoardArea : public test::GameBoardTest {
 protected:
  int BreakEffects() const { return static_cast<int>(test::RootsNamed(*_engine, kBreakStone).size()); }
};

struct AreaCase {
  int width, height;
  int left, right, bottom, top;  // open columns and rows, inclusive; the top row asks for blocks
};

void ExpectArea(const CellManager& i_board, const AreaCase& i_area) {
  for (int y = 0; y < i_board._height; ++y)
    for (int x = 0; x < i_board._width; ++x) {
      SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y);
      const Cell* c = i_board.GetCell(x, y);
      ASSERT_NE(c, nullptr);
      const bool open = i_area.left <= x && x <= i_area.right && i_area.bottom <= y && y <= i_area.top;
      EXPECT_EQ(c->IsBlocked(), !open);
      EXPECT_EQ(c->_isTop, open && y == i_area.top);
      const GameObject* stone = c->_objStone.Get();
      ASSERT_NE(stone, nullptr);
      if (!open) {
        EXPECT_TRUE(stone->IsActiveSelf()) << "a stone cell shows no stone";
      }
    }
}

// Whether each cell shows its stone picture.
std::vector<std::pair<int, int>> CellsShowingStone(const CellManager& i_board) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < i_board._height; ++y)
    for (int x = 0; x < i_board._width; ++x)
      if (const GameObject* stone = i_board.GetCell(x, y)->_objStone.Get(); stone && stone->IsActiveInHierarchy())
        out.emplace_back(x, y);
  return out;
}

std::vector<std::pair<int, int>> CellsOutside(const CellManager& i_board, const AreaCase& i_area) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < i_board._height; ++y)
    for (int x = 0; x < i_board._width; ++x)
      if (!(i_area.left <= x && x <= i_area.right && i_area.bottom <= y && y <= i_area.top)) out.emplace_back(x, y);
  return out;
}

TEST_F(BoardArea, FirstLevelOpensFiveByFourInTheMiddle) {
  ASSERT_EQ(_board->_widthMax, 7);
  ASSERT_EQ(_board->_heightMax, 6);
  ExpectArea(*_board, {5, 4, 1, 5, 1, 4});
}

TEST_F(BoardArea, StoneShowsOnTheStoneCellsOnly) {
  // The first level as the game opens it, then the whole board open, then the first level again.
  const AreaCase steps[] = {{5, 4, 1, 5, 1, 4}, {7, 6, 0, 6, 0, 5}, {5, 4, 1, 5, 1, 4}};
  bool first = true;
  for (const AreaCase& a : steps) {
    SCOPED_TRACE(testing::Message() << "level area " << a.width << " x " << a.height);
    if (!first) _board->SetBlockArea(a.width, a.height);
    first = false;
    EXPECT_EQ(CellsShowingStone(*_board), CellsOutside(*_board, a));
  }
}

TEST_F(BoardArea, LevelSizeOpensTheCentredColumnsAndRows) {
  const AreaCase cases[] = {
      {4, 4, 1, 5, 1, 4},                                          // an even width still opens five of seven columns
      {5, 4, 1, 5, 1, 4}, {7, 4, 0, 6, 1, 4}, {5, 6, 1, 5, 0, 5},  // the full height: the top row is row 5
      {7, 6, 0, 6, 0, 5}, {5, 4, 1, 5, 1, 4},                      // and back: the outer cells turn to stone again
  };
  for (const AreaCase& a : cases) {
    SCOPED_TRACE(testing::Message() << "level area " << a.width << " x " << a.height);
    _board->SetBlockArea(a.width, a.height);
    ExpectArea(*_board, a);
  }
}

TEST_F(BoardArea, OnlyStoneCellsThatOpenShowTheBreakEffectOnce) {
  struct Step {
    int width, height;
    std::vector<std::pair<int, int>> opened;
  };
  std::vector<std::pair<int, int>> sides, rows05;
  for (int y = 1; y <= 4; ++y) sides.insert(sides.end(), {{0, y}, {6, y}});
  for (int x = 0; x < 7; ++x) rows05.insert(rows05.end(), {{x, 0}, {x, 5}});
  const std::vector<Step> steps = {
      {5, 4, {}},      // the area as it is: nothing opens
      {7, 4, sides},   // the side columns open
      {7, 4, {}},      // again: already open
      {7, 6, rows05},  // the bottom and top rows open
      {5, 4, {}},      // closing shows no effect
      {7, 4, sides},   // the side columns, stone again, open again
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i << ": " << s.width << " x " << s.height);
    Frames(40);  // earlier effects have gone
    ASSERT_EQ(BreakEffects(), 0);
    _board->SetBlockArea(s.width, s.height);
    const auto effects = test::RootsNamed(*_engine, kBreakStone);
    ASSERT_EQ(effects.size(), s.opened.size());
    // One effect on each opened cell, at a third smaller than its picture.
    std::multiset<std::pair<int, int>> at;
    for (GameObject* e : effects) {
      EXPECT_EQ(e->_localScale, Vec3(0.6f, 0.6f, 0.6f));
      for (const auto& [x, y] : s.opened) {
        const Vec3 p = _board->GetCell(x, y)->Position();
        if (std::fabs(p.x - e->Position().x) < 1e-3f && std::fabs(p.y - e->Position().y) < 1e-3f) at.insert({x, y});
      }
    }
    const std::multiset<std::pair<int, int>> want(s.opened.begin(), s.opened.end());
    EXPECT_EQ(at, want);
    for (const auto& [x, y] : s.opened)
      EXPECT_FALSE(_board->GetCell(x, y)->_objStone->IsActiveSelf()) << "stone left on " << x << ", " << y;
  }
}

// ---------------------------------------------------------------- top cells --

class BoardRefill : public test::GameBoardTest {};

TEST_F(BoardRefill, ClearedTopCellGetsANewBlockInTheNextBoardUpdate) {
  SkipCountdown();
  Frames(1);
  ASSERT_EQ(_game->_listBlock.size(), 20u);
  // A block in a top cell of the full first board.
  Ref<WordBlock> top = BlockAt(3, 4);
  ASSERT_TRUE(top);
  top->Die(0);
  Frames(1);  // the clearing runs at the end of this frame
  EXPECT_FALSE(top);
  EXPECT_TRUE(CellAt(3, 4)->IsEmpty());
  EXPECT_EQ(_game->_listBlock.size(), 19u);
  Frames(1);  // the board's next update
  WordBlock* fresh = BlockAt(3, 4);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->_cell.Get(), CellAt(3, 4));
  EXPECT_EQ(_game->_listBlock.size(), 20u);
  EXPECT_TRUE(
      std::any_of(_game->_listBlock.begin(), _game->_listBlock.end(), [&](const Ref<WordBlock>& r) { return r == fresh; }));
  Debug::Drain();
  Frames(1);  // the new block starts
  EXPECT_EQ(test::CountLines(Debug::Drain(), test::kSoundCreate), 1);
  EXPECT_EQ(_game->_listBlock.size(), 20u);
}

TEST_F(BoardRefill, OnlyAnEmptyOpenTopCellAsksForABlock) {
  EmptyBoard();
  Hold(true);
  Place(2, 4, BlockColor::Red, "QZR");
  struct Case {
    const char* name;
    int x, y;
    bool makes;
  };
  const Case cases[] = {
      {"empty top cell", 4, 4, true},
      {"top cell with a block", 2, 4, false},
      {"empty cell below the top row", 4, 3, false},
      {"stone cell above the area", 4, 5, false},
      {"stone cell at the side of the top row", 0, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = _game->_listBlock.size();
    Cell* cell = CellAt(c.x, c.y);
    ASSERT_NE(cell, nullptr);
    const WordBlock* was = cell->_block.Get();
    cell->Process();
    EXPECT_EQ(_game->_listBlock.size(), before + (c.makes ? 1 : 0));
    if (c.makes) {
      ASSERT_NE(cell->_block.Get(), nullptr);
      EXPECT_EQ(cell->_block->_cell.Get(), cell);
    } else {
      EXPECT_EQ(cell->_block.Get(), was);
    }
  }
}

TEST_F(BoardRefill, DisabledBoardAsksForNothingUntilEnabledAgain) {
  EmptyBoard();
  Frames(5);
  EXPECT_TRUE(_game->_listBlock.empty()) << "a disabled board refilled";
  // Enabled again, the top row fills in the next update.
  _board->_isEnable = true;
  Frames(1);
  int filled = 0;
  for (int x = 1; x <= 5; ++x) filled += CellAt(x, 4)->IsEmpty() ? 0 : 1;
  EXPECT_EQ(filled, 5);
  EXPECT_EQ(_game->_listBlock.size(), 5u);
}

}  // namespace
}  // namespace wf
