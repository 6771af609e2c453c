// Filling the board, items from the gauge, restacking and deleting blocks.
#include "tests/core/game_fixture.h"

namespace wf {
namespace {

// Checks how blocks reach the board and leave it: the first fill, single calls to CreateNewBlock,
// the refill from the top row, the drawing order and the deletion of everything. Throughout, a
// block is tied to a cell and to a marked entry of _listWord, and the tests follow those ties.
// SkipCountdown lets the game make its own fill, while EmptyBoard gives a bare grid for tests that
// place blocks themselves.
class Spawning : public test::GameTest {};

TEST_F(Spawning, FirstFillPutsABlockInEveryOpenCellFromTheBottomLeft) {
  SkipCountdown();
  // This has to be fatal, since the next line reads the front of the list.
  ASSERT_EQ(_game->_listBlock.size(), 20u) << "level 1 opens 5 x 4 cells";
  const WordBlock* first = _game->_listBlock.front().Get();
  EXPECT_EQ(first->_cell->_x, 1);
  EXPECT_EQ(first->_cell->_y, 1);
  int marked = 0;
  for (const auto& w : _game->_listWord) marked += w->_mark;
  EXPECT_EQ(marked, 20) << "one word per block";
  for (const auto& ref : _game->_listBlock) {
    const WordBlock* b = ref.Get();
    EXPECT_GE(static_cast<int>(b->_color), 1);
    EXPECT_LE(static_cast<int>(b->_color), _game->_curLevelInfo->blockNum());
    EXPECT_FALSE(b->_cell->_isBlocked);
    // The link must hold both ways: the block names its cell, and that cell names the same block.
    EXPECT_EQ(b->_cell->_block.Get(), b);
    EXPECT_EQ(b->_itemType, ItemType::None) << "an empty gauge gives no items";
  }
}

// One run of three creations. With threshold 2 and gauge 5, the first block gets an item and
// leaves 3, the second leaves 1, and the third gets none because 1 is below 2. A gauge equal to
// the threshold is enough, and a threshold of 0 gives every block an item at no cost.
struct GaugeCase {
  float threshold;
  float gauge;
  std::vector<bool> items;  // for three blocks made in a row
  float left;
};

class ItemGauge : public test::GameTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(ItemGauge, ItemsAreRationedByTheGauge) {
  const GaugeCase c = GetParam();
  EmptyBoard();
  UseRow(Row(1, 3, 2, 1, c.threshold));
  _game->_itemGauge = c.gauge;
  for (int i = 0; i < 3; ++i) {
    WordBlock* b = _game->CreateNewBlock(_board->GetCell(1 + i, 1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->_itemType != ItemType::None, c.items[static_cast<std::size_t>(i)]) << i;
    // The kind of item is not fixed by the case, so only its upper bound is checked.
    EXPECT_LE(static_cast<int>(b->_itemType), 3);
  }
  EXPECT_FLOAT_EQ(_game->_itemGauge, c.left);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemGauge,
                         ::testing::Values(GaugeCase{2, 5, {true, true, false}, 1}, GaugeCase{0, 0, {true, true, true}, 0},
                                           GaugeCase{6, 0, {false, false, false}, 0}, GaugeCase{3, 3, {true, false, false}, 0}));

TEST_F(Spawning, AGivenColourAndARandomWord) {
  EmptyBoard();
  // The empty text asks for any free word, whereas a non-empty one must match an entry.
  WordBlock* b = _game->CreateNewBlock(_board->GetCell(2, 2), 3, "");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->_color, BlockColor::Green);
  ASSERT_TRUE(b->_word);
  EXPECT_TRUE(b->_word->_mark);
}

TEST_F(Spawning, NoFreeWordOrNoCellCreatesNothing) {
  EmptyBoard();
  // With every entry marked there is nothing left to draw, so creation fails even though the cell
  // is open.
  for (auto& w : _game->_listWord) w->_mark = true;
  Debug::Clear();
  EXPECT_EQ(_game->CreateNewBlock(_board->GetCell(2, 2)), nullptr);
  EXPECT_TRUE(Debug::Contains("CreateNewBlock : no word for the block at 2, 2"));
  EXPECT_TRUE(_game->_listBlock.empty());
  // Freeing the words again makes sure the next two refusals come from the cell and the text, not
  // from a lack of words.
  for (auto& w : _game->_listWord) w->_mark = false;
  EXPECT_EQ(_game->CreateNewBlock(9, 9, 1, ""), nullptr) << "off the grid";
  EXPECT_EQ(_game->CreateNewBlock(2, 2, 1, "NOT-A-WORD"), nullptr) << "a text no entry holds";
  EXPECT_TRUE(_game->_listBlock.empty());
  // The first fill with an empty word list makes nothing.
  _game->_listWord.clear();
  _game->CreateTotalBlock();
  EXPECT_TRUE(_game->_listBlock.empty());
}

TEST_F(Spawning, LowerRowsAreDrawnOverHigherRows) {
  EmptyBoard();
  WordBlock* upper = Place(2, 2, 1, "UPPER");
  WordBlock* lower = Place(2, 1, 2, "LOWER");
  WordBlock* top = Place(3, 4, 3, "TOPMOST");
  _game->SortBlockOrder();
  // A higher sibling index is drawn later and so lies on top.
  EXPECT_GT(lower->gameObject()->SiblingIndex(), upper->gameObject()->SiblingIndex());
  EXPECT_GT(upper->gameObject()->SiblingIndex(), top->gameObject()->SiblingIndex());
}

TEST_F(Spawning, DeleteAllBlockEmptiesTheListsAndFreesEveryWord) {
  SkipCountdown();
  // Submitting one word puts a block in the chain, so that _listMatch has something to lose.
  _game->FindMatchedBlock(_game->_listBlock[0]->_word->_word);
  // The references are copied because DeleteAllBlock empties the list; the copies do not keep the
  // blocks alive.
  std::vector<Ref<WordBlock>> blocks = _game->_listBlock;
  _game->DeleteAllBlock();
  EXPECT_TRUE(_game->_listBlock.empty());
  EXPECT_TRUE(_game->_listMatch.empty());
  for (const auto& w : _game->_listWord) EXPECT_FALSE(w->_mark);
  Frames(1);
  for (const auto& b : blocks) EXPECT_FALSE(b) << "destroyed at the end of the frame";
}

TEST_F(Spawning, TopCellsRefillAndTheNewBlocksFall) {
  EmptyBoard();
  _board->_isEnable = true;
  Frames(1);
  // One frame: every top cell (row 4) asks for a block.
  ASSERT_EQ(_game->_listBlock.size(), 5u);
  for (const auto& b : _game->_listBlock) EXPECT_EQ(b->_cell->_y, 4);
  // 240 frames are four seconds, time for the three further rows to be made at the top and to
  // settle.
  Frames(240);
  EXPECT_EQ(_game->_listBlock.size(), 20u) << "blocks fall and the top refills until the area is full";
  for (const auto& b : _game->_listBlock) EXPECT_FALSE(b->IsMoving());
}

}  // namespace
}  // namespace wf
