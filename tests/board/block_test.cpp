// Word blocks on the board: growing in when made, falling cell by cell and landing, waiting while
// a clearing is pending, clearing (once, twice, on a dead block), the area blast and the time
// bonus they carry, finding a touching chain block, their colour, and a chain that loses a block
// to a blast while the player is still typing.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "screens/UIInputPanel.h"
#include "tests/support/GameBoard.h"

namespace wf {
namespace {

using test::CountLines;

// The effect prefabs' names are also the names their instances carry as scene roots, so the tests
// count or find spawned effects by them.
constexpr const char* kDieEffect = "Prefabs/EffDie";
constexpr const char* kAreaEffect = "Prefabs/EffBoomArea";

// Each test starts on an emptied board and places its own blocks. Tests that loop over cases call
// ResetBoard before each one, so that neither blocks, effects nor log lines of one case reach the
// next.
class BlockTest : public test::GameBoardTest {
 protected:
  void SetUp() override {
    GameBoardTest::SetUp();
    EmptyBoard();
  }
  int Roots(const char* i_name) const { return static_cast<int>(test::RootsNamed(*_engine, i_name).size()); }
  // Removes every block and lets earlier effects run out.
  void ResetBoard() {
    // The log is drained last, after the 60 frames, so that sounds logged while the old blocks and
    // effects go away are not counted in the next case.
    _game->DeleteAllBlock();
    Frames(60);
    Debug::Drain();
  }
};

// ---------------------------------------------------------------- growing in --

TEST_F(BlockTest, NewBlockStartsAtHalfSizeAndClosesAFifthOfTheGapEachStep) {
  Hold(true);
  WordBlock* b = Place(2, 1, BlockColor::Red, "QGA");
  ASSERT_NE(b, nullptr);
  // This frame runs the block's start, which leaves it at half size. The first Process call below
  // is therefore step one.
  Frames(1);
  EXPECT_FLOAT_EQ(b->CurScale(), 0.5f);
  EXPECT_EQ(b->gameObject()->_localScale, Vec3(0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(b->TargetScale(), 1.0f);
  // Each step adds a fifth of what is missing to full size: 0.5 + 0.2 * 0.5 = 0.6, then 0.6 + 0.2
  // * 0.4 = 0.68, then 0.68 + 0.2 * 0.32 = 0.744.
  const float expected[] = {0.6f, 0.68f, 0.744f, 0.7952f, 0.83616f};
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(testing::Message() << "after " << n << " steps");
    b->Process(1.0f / 60);
    // Closed form of the same rule: the gap starts at 0.5 and shrinks to 0.8 of itself per step,
    // so after 12 steps the size is about 0.966, still short of 1.
    const float want = 1 - 0.5f * std::pow(0.8f, static_cast<float>(n));
    // The written-out values check the formula itself, which then stands alone for steps 6 to 12.
    if (n <= 5) {
      ASSERT_FLOAT_EQ(want, expected[n - 1]);
    }
    // A tolerance is needed because the block adds up rounded steps while the formula takes one
    // power.
    EXPECT_NEAR(b->CurScale(), want, 1e-5f);
    const Vec3 s = b->gameObject()->_localScale;
    EXPECT_NEAR(s.x, want, 1e-5f);
    EXPECT_NEAR(s.y, want, 1e-5f);
    EXPECT_NEAR(s.z, want, 1e-5f);
  }
}

// ---------------------------------------------------------------- falling --

TEST_F(BlockTest, RestingBlocksNeverFall) {
  struct Case {
    const char* name;
    int areaWidth, areaHeight;
    std::vector<std::pair<int, int>> blocks;  // the last one is watched
  };
  // The area decides what counts as ground. With 7 by 6 open, row 0 is playable and a block rests
  // on the board's edge; with 5 by 4, row 0 is stone and the lowest resting place is row 1.
  const Case cases[] = {
      {"in the bottom row with the full board open", 7, 6, {{3, 0}}}, {"above a stone cell", 5, 4, {{3, 1}}},
      {"above a stone cell at the side of the area", 5, 4, {{5, 1}}}, {"on another block", 5, 4, {{3, 1}, {3, 2}}},
      {"on a block in the bottom row", 7, 6, {{0, 0}, {0, 1}}},
  };
  // The counter runs on across the cases, giving QFR0, QFR1 and so on, so no two blocks of the
  // test share a word.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetBoard();
    _board->SetBlockArea(c.areaWidth, c.areaHeight);
    WordBlock* b = nullptr;
    // Blocks are placed from the bottom up, so the support is there before the block that rests on
    // it, and b ends as the last one placed.
    for (const auto& [x, y] : c.blocks) b = Place(x, y, BlockColor::Green, "QFR" + std::to_string(n++));
    ASSERT_NE(b, nullptr);
    // The Ref turns false once the block is destroyed, where the plain pointer would dangle. The
    // loop asserts it before each look at the block.
    Ref<WordBlock> watched = b;
    const Cell* home = b->_cell.Get();
    const Vec3 at = b->Position();
    Debug::Drain();
    for (int i = 0; i < 90; ++i) {
      Frames(1);
      ASSERT_TRUE(watched);
      EXPECT_FALSE(watched->IsMoving()) << "frame " << i;
      EXPECT_EQ(watched->_cell.Get(), home);
      EXPECT_EQ(watched->Position(), at);
      EXPECT_EQ(watched->_speed, 0.0f);
    }
    EXPECT_EQ(CountLines(Debug::Drain(), test::kSoundLand), 0);
  }
}

// The fall is checked one frame at a time because it begins in stages: the first frame only picks
// the target cell, the second gives the block speed, and by the third its position has dropped.
TEST_F(BlockTest, BlockOverAnEmptyCellTakesItAsTargetThenStartsMoving) {
  WordBlock* b = Place(2, 3, BlockColor::Blue, "QTM");
  ASSERT_NE(b, nullptr);
  const Vec3 start = CellAt(2, 3)->Position();
  Frames(1);
  EXPECT_TRUE(b->IsMoving());
  EXPECT_EQ(b->_targetCell.Get(), CellAt(2, 2));
  // Having a target does not move the block on the grid: it still belongs to the cell it is
  // leaving.
  EXPECT_EQ(b->_cell.Get(), CellAt(2, 3));
  EXPECT_EQ(b->Position(), start);
  EXPECT_EQ(b->_speed, 0.0f);
  Frames(1);
  EXPECT_TRUE(b->IsMoving());
  EXPECT_GT(b->_speed, 0.0f);
  Frames(1);
  EXPECT_LT(b->Position().y, start.y);
  EXPECT_FLOAT_EQ(b->Position().x, start.x);
}

TEST_F(BlockTest, DropOverThreeRowsLandsAndSquashesInEachCell) {
  WordBlock* b = Place(2, 4, BlockColor::Yellow, "QDR");
  ASSERT_NE(b, nullptr);
  Ref<WordBlock> block = b;
  std::vector<int> landedRows;
  std::vector<float> squash;
  Debug::Drain();
  // The frame limit keeps a block that never arrives from hanging the test; the checks after the
  // loop then fail.
  for (int i = 0; i < 1200 && !(block->_cell.Get() == CellAt(2, 1) && !block->IsMoving()); ++i) {
    Frames(1);
    ASSERT_TRUE(block);
    // Draining the log every frame ties a landing sound to the frame it was made in, so the cell
    // and squash read below belong to that very landing.
    const int landings = CountLines(Debug::Drain(), test::kSoundLand);
    ASSERT_LE(landings, 1) << "two landings in one frame";
    if (landings == 1) {
      // By the frame of the sound the block already belongs to the cell it reached. From row 4
      // this records 3, 2, 1: passing through a cell counts as a landing too.
      landedRows.push_back(block->_cell->_y);
      squash.push_back(block->CurScaleY());
      EXPECT_EQ(block->Position(), block->_cell->Position());
      EXPECT_EQ(block->_cell->_block.Get(), b);
    }
  }
  EXPECT_EQ(landedRows, (std::vector<int>{3, 2, 1}));
  // Each landing sets the vertical scale to 0.3 afresh. After the last one it has time to recover,
  // which the check for 1 at the end confirms.
  EXPECT_EQ(squash, (std::vector<float>{0.3f, 0.3f, 0.3f}));
  // Resting on the stone row: the cells it passed are empty, no further landing.
  EXPECT_EQ(BlockAt(2, 1), b);
  for (int y = 2; y <= 4; ++y) EXPECT_TRUE(CellAt(2, y)->IsEmpty()) << "row " << y;
  Frames(60);
  EXPECT_EQ(CountLines(Debug::Drain(), test::kSoundLand), 0);
  EXPECT_NEAR(b->CurScaleY(), 1.0f, 1e-3f);
}

TEST_F(BlockTest, FallingBlockWaitsWhileAClearingIsPending) {
  // This block is three columns away from the falling one, so the wait shown here applies across
  // the board and not just to neighbours or the same column.
  WordBlock* far = Place(5, 1, BlockColor::Red, "QPA");
  WordBlock* b = Place(2, 4, BlockColor::Blue, "QPB");
  ASSERT_NE(far, nullptr);
  ASSERT_NE(b, nullptr);
  Ref<WordBlock> farRef = far, block = b;
  const float top = CellAt(2, 4)->Position().y;
  // Waiting for a real drop in height, not just for IsMoving, makes sure the block is caught in
  // mid-fall; a block that has only picked its target is already moving but has not left its
  // place.
  ASSERT_TRUE(FramesUntil([&] { return block->Position().y < top - 0.01f; }, 600));
  ASSERT_TRUE(block->IsMoving());

  // The clearing is due in one second. Until it runs the far block still exists, and that is the
  // span in which the other must hang still.
  far->Die(1.0f);
  const Vec3 held = block->Position();
  int waited = 0;
  while (farRef && waited < 600) {
    Frames(1);
    ++waited;
    // The frame in which the clearing runs is left out of the checks, since the falling block may
    // go on in that same frame.
    if (!farRef) break;
    EXPECT_EQ(block->Position(), held) << "frame " << waited;
    // The speed drops to zero while the block waits, yet it still counts as moving and keeps its
    // fall unfinished.
    EXPECT_EQ(block->_speed, 0.0f);
    EXPECT_TRUE(block->IsMoving());
  }
  EXPECT_FALSE(farRef) << "the clearing never ran";
  // One second is about 60 frames; asking for 55 leaves room for rounding but still rules out a
  // clearing that ran early.
  EXPECT_GE(waited, 55);
  // The clearing done, the block goes on down.
  ASSERT_TRUE(FramesUntil([&] { return block->_cell.Get() == CellAt(2, 1) && !block->IsMoving(); }, 1200));
  EXPECT_LT(block->Position().y, held.y);
}

// ---------------------------------------------------------------- clearing --

class Probe : public Component {};

TEST_F(BlockTest, DieOnADeadBlockSchedulesNothing) {
  Hold(true);
  WordBlock* b = Place(3, 1, BlockColor::Red, "QDD");
  ASSERT_NE(b, nullptr);
  Frames(1);
  Debug::Drain();
  Ref<WordBlock> block = b;
  // The probe only serves to own a delayed call, which gives the test a foothold in the middle of
  // a frame, between the block's clearing and its removal.
  Probe* probe = GameObject::Create("Probe")->AddComponent<Probe>();
  // Both flags start at the value that fails the checks below, so a callback that never ran, or
  // that found the block already gone, cannot pass unnoticed.
  bool sawDead = false;
  bool sawScheduled = true;
  b->Die(0);
  // Requested after the clearing, due with it: runs right after it in the same frame.
  probe->Invoke("AfterClearing", 0, [&] {
    WordBlock* d = block.Get();
    if (!d) return;
    sawDead = d->_isDie;
    // Comparing the number of pending calls around Die shows whether it scheduled anything,
    // without waiting for an effect to appear.
    const std::size_t before = _engine->GetScheduler().PendingNames(d).size();
    d->Die(0);
    sawScheduled = _engine->GetScheduler().PendingNames(d).size() != before;
  });
  Frames(1);
  EXPECT_TRUE(sawDead);
  EXPECT_FALSE(sawScheduled);
  EXPECT_FALSE(block);
  EXPECT_EQ(CountLines(Debug::Drain(), test::kSoundCrush), 1);
  // Further frames would bring out a second clearing that was scheduled late.
  Frames(3);
  EXPECT_EQ(CountLines(Debug::Drain(), test::kSoundCrush), 0);
}

// Die only marks the block as _isDieStart; _isDie is set when the clearing runs. A second request
// made in between is therefore accepted, and sound and effect come twice, though the block leaves
// its cell and the list just once.
TEST_F(BlockTest, DieTwiceBeforeTheClearingRunsClearsTwice) {
  Hold(true);
  WordBlock* b = Place(3, 1, BlockColor::Red, "QDT");
  ASSERT_NE(b, nullptr);
  Frames(1);
  Ref<WordBlock> block = b;
  b->Die(0);
  b->Die(0);
  EXPECT_TRUE(b->_isDieStart);
  EXPECT_FALSE(b->_isDie);
  Debug::Drain();
  Frames(1);
  EXPECT_EQ(CountLines(Debug::Drain(), test::kSoundCrush), 2);
  EXPECT_EQ(Roots(kDieEffect), 2);
  EXPECT_FALSE(block);
  EXPECT_TRUE(CellAt(3, 1)->IsEmpty());
  EXPECT_TRUE(_game->_listBlock.empty());
  Frames(2);
  EXPECT_EQ(CountLines(Debug::Drain(), test::kSoundCrush), 0);
}

TEST_F(BlockTest, ClearingFreesTheCellTheListAndTheWord) {
  Hold(true);
  WordBlock* b = Place(3, 1, BlockColor::Red, "QCF");
  ASSERT_NE(b, nullptr);
  // The word is kept in its own reference because the block is gone by the time its mark is
  // checked. The mark is set while a block on the board uses the word.
  const WordRef word = b->_word;
  ASSERT_TRUE(word && word->_mark);
  Ref<WordBlock> block = b;
  b->Die(0.5f);
  // Twenty frames are about 0.33 s, short of the 0.5 s delay; the next twenty bring it to about
  // 0.67 s, past it.
  Frames(20);
  EXPECT_TRUE(block) << "cleared before its delay";
  EXPECT_EQ(BlockAt(3, 1), b);
  Frames(20);
  EXPECT_FALSE(block);
  EXPECT_TRUE(CellAt(3, 1)->IsEmpty());
  EXPECT_TRUE(_game->_listBlock.empty());
  EXPECT_FALSE(word->_mark);
  EXPECT_EQ(CountLines(Debug::Drain(), test::kSoundCrush), 1);
}

// ---------------------------------------------------------------- items --

TEST_F(BlockTest, AreaBlastAtAGridCornerClearsTheNeighboursOnTheGrid) {
  Hold(true);
  _board->SetBlockArea(7, 6);
  struct Corner {
    int x, y;
  };
  const Corner corners[] = {{0, 0}, {6, 0}, {0, 5}, {6, 5}};
  int n = 0;
  for (const Corner& c : corners) {
    SCOPED_TRACE(testing::Message() << "corner " << c.x << ", " << c.y);
    ResetBoard();
    // The steps point inwards from the corner. For (6, 5) both are -1, so the neighbours are (5,
    // 5), (6, 4) and (5, 4), and the blocks out of reach are (4, 5), (6, 3), (4, 4) and (5, 3).
    const int dx = c.x == 0 ? 1 : -1, dy = c.y == 0 ? 1 : -1;
    WordBlock* blast = Place(c.x, c.y, BlockColor::Red, "QAC" + std::to_string(n++), ItemType::BoomArea);
    ASSERT_NE(blast, nullptr);
    std::vector<Ref<WordBlock>> near, far;
    using Cells = std::vector<std::pair<int, int>>;
    // A corner has just these three neighbours; the other five cells around it lie off the grid,
    // and the blast has to pass over them.
    for (const auto& [x, y] : Cells{{c.x + dx, c.y}, {c.x, c.y + dy}, {c.x + dx, c.y + dy}})
      near.emplace_back(Place(x, y, BlockColor::Blue, "QAC" + std::to_string(n++)));
    // Each of these is two cells away along one axis, so together they mark the edge of the
    // blast's reach.
    for (const auto& [x, y] : Cells{{c.x + 2 * dx, c.y}, {c.x, c.y + 2 * dy}, {c.x + 2 * dx, c.y + dy}, {c.x + dx, c.y + 2 * dy}})
      far.emplace_back(Place(x, y, BlockColor::Green, "QAC" + std::to_string(n++)));
    Frames(1);
    Debug::Drain();
    Ref<WordBlock> blastRef = blast;
    // The position is taken beforehand because the block no longer exists when the effect is
    // compared with it.
    const Vec3 at = blast->Position();
    blast->Die(0);
    Frames(3);
    const auto lines = Debug::Drain();
    EXPECT_FALSE(blastRef);
    for (const auto& r : near) EXPECT_FALSE(r) << "a neighbour survived";
    for (const auto& r : far) EXPECT_TRUE(r) << "a block out of reach was cleared";
    EXPECT_EQ(CountLines(lines, test::kSoundAreaItem), 1);
    // Four clearings: the blast block itself and its three neighbours.
    EXPECT_EQ(CountLines(lines, test::kSoundCrush), 4);
    const auto effects = test::RootsNamed(*_engine, kAreaEffect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->Position(), at);
    EXPECT_EQ(_game->_listBlock.size(), far.size());
  }
}

// The first blast covers columns 1 to 3 and the second columns 2 to 4, both in rows 1 to 3. The
// block at (4, 3) can thus only be cleared by the second blast, which shows that the first set it
// off.
TEST_F(BlockTest, AreaBlastSetsOffANeighbouringAreaBlast) {
  Hold(true);
  WordBlock* first = Place(2, 2, BlockColor::Red, "QAA", ItemType::BoomArea);
  Ref<WordBlock> second = Place(3, 2, BlockColor::Blue, "QAB", ItemType::BoomArea);
  Ref<WordBlock> byFirst = Place(1, 1, BlockColor::Green, "QAE");     // touches the first only
  Ref<WordBlock> bySecond = Place(4, 3, BlockColor::Green, "QAF");    // touches the second only
  Ref<WordBlock> outOfReach = Place(5, 2, BlockColor::Green, "QAG");  // two columns from the second
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(second && byFirst && bySecond && outOfReach);
  Frames(1);
  Debug::Drain();
  Ref<WordBlock> firstRef = first;
  first->Die(0);
  Frames(4);
  const auto lines = Debug::Drain();
  EXPECT_FALSE(firstRef);
  EXPECT_FALSE(second);
  EXPECT_FALSE(byFirst);
  EXPECT_FALSE(bySecond);
  EXPECT_TRUE(outOfReach);
  // The first block also lies within the second's reach, but it does not go off again: two area
  // sounds, and four clearings for four blocks.
  EXPECT_EQ(CountLines(lines, test::kSoundAreaItem), 2);
  EXPECT_EQ(CountLines(lines, test::kSoundCrush), 4);
  EXPECT_EQ(_game->_listBlock.size(), 1u);
}

TEST_F(BlockTest, TimeBonusAddsTenSecondsOncePerClearing) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, ItemType>> blocks;  // column in row 1 and item
    float added;
  };
  const Case cases[] = {
      {"one bonus block", {{2, ItemType::TimeBonus}}, 10},
      {"two bonus blocks", {{2, ItemType::TimeBonus}, {4, ItemType::TimeBonus}}, 20},
      {"a bonus block and a plain one", {{1, ItemType::None}, {3, ItemType::TimeBonus}}, 10},
      {"a plain block", {{3, ItemType::None}}, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetBoard();
    std::vector<WordBlock*> made;
    for (const auto& [x, item] : c.blocks) made.push_back(Place(x, 1, BlockColor::Purple, "QTB" + std::to_string(n++), item));
    for (WordBlock* b : made) ASSERT_NE(b, nullptr);
    Frames(1);
    Debug::Drain();
    // The bonus lengthens the round's time limit, so it is the limit that is compared, not the
    // time elapsed.
    const float before = _game->_gameTimeMax;
    for (WordBlock* b : made) b->Die(0);
    Frames(2);
    EXPECT_FLOAT_EQ(_game->_gameTimeMax, before + c.added);
    // A second look after 60 more frames catches a bonus that would be paid again later.
    Frames(60);
    EXPECT_FLOAT_EQ(_game->_gameTimeMax, before + c.added);
    // Ten seconds a bonus block gives the number of sounds: 20 / 10 = 2.
    EXPECT_EQ(CountLines(Debug::Drain(), test::kSoundClockItem), static_cast<int>(c.added / 10));
    EXPECT_TRUE(_game->_listBlock.empty());
  }
}

// ---------------------------------------------------------------- chain neighbours --

TEST_F(BlockTest, IsConnectedAnswersTheFirstChainBlockThatTouches) {
  // All blocks are red, so colour cannot explain a different answer; only the distance can.
  // Touching means at most one column and one row apart, diagonals included.
  Hold(true);
  WordBlock* typed = Place(2, 2, BlockColor::Red, "QIT");
  WordBlock* twoColumns = Place(4, 2, BlockColor::Red, "QIC");
  WordBlock* twoRows = Place(2, 4, BlockColor::Red, "QIR");
  WordBlock* diagonal = Place(3, 3, BlockColor::Red, "QID");
  WordBlock* below = Place(2, 1, BlockColor::Red, "QIB");
  WordBlock* gone = Place(1, 1, BlockColor::Red, "QIG");
  ASSERT_TRUE(typed && twoColumns && twoRows && diagonal && below && gone);
  // The reference is taken before the block is destroyed, so the last case holds an entry that
  // once pointed to a diagonal neighbour and is now empty. The search must skip it.
  const Ref<WordBlock> goneRef = gone;
  gone->gameObject()->Destroy();
  Frames(1);
  ASSERT_FALSE(goneRef);
  struct Case {
    const char* name;
    std::vector<Ref<WordBlock>> chain;
    WordBlock* touching;
  };
  // With two neighbours in the chain the answer follows the chain's order, not the distance or the
  // kind of contact: below comes first in the list and is returned.
  const std::vector<Case> cases = {
      {"an empty chain", {}, nullptr},
      {"a block two columns away", {twoColumns}, nullptr},
      {"a block two rows away", {twoRows}, nullptr},
      {"a diagonal neighbour", {diagonal}, diagonal},
      {"far blocks, then a neighbour", {twoColumns, twoRows, below}, below},
      {"two neighbours", {below, diagonal}, below},
      {"a cleared block that sat next to it", {goneRef}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(typed->IsConnected(c.chain), c.touching);
  }
}

// ---------------------------------------------------------------- colour --

TEST_F(BlockTest, SetColorShowsTheColoursPictureAndKeepsTheLastForNone) {
  Hold(true);
  WordBlock* b = Place(3, 1, BlockColor::Red, "QSC");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->_imageBack->_sprite, "Pictures/block_red");
  ASSERT_EQ(b->_imageSelect->_sprite, "Pictures/select_red");
  struct Case {
    BlockColor color;
    const char* back;  // none: the picture stays as it was
    const char* select;
    const char* error;
  };
  // The order of the cases matters, since a failing colour must leave the picture of the case
  // before it: None keeps blue, and 8 keeps brown. The error's first number is the colour's value
  // less one, so 8 is reported as 7.
  const Case cases[] = {
      {BlockColor::Blue, "Pictures/block_blue", "Pictures/select_blue", nullptr},
      {BlockColor::None, nullptr, nullptr, "Error : -1, 7"},
      {BlockColor::Brown, "Pictures/block_brown", "Pictures/select_brown", nullptr},
      {static_cast<BlockColor>(8), nullptr, nullptr, "Error : 7, 7"},
      {BlockColor::Red, "Pictures/block_red", "Pictures/select_red", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ColorName(c.color));
    const std::string back = b->_imageBack->_sprite, select = b->_imageSelect->_sprite;
    Debug::Drain();
    b->SetColor(c.color);
    const auto lines = Debug::Drain();
    // The colour is stored even when it has no picture, so block colour and picture can differ
    // afterwards.
    EXPECT_EQ(b->_color, c.color);
    EXPECT_EQ(b->BackColor(), c.color);
    EXPECT_EQ(b->_imageBack->_sprite, c.back ? std::string(c.back) : back);
    EXPECT_EQ(b->_imageSelect->_sprite, c.select ? std::string(c.select) : select);
    if (c.error) EXPECT_EQ(lines, std::vector<std::string>{c.error});
    else EXPECT_TRUE(lines.empty());
  }
}

// ---------------------------------------------------------------- a chain hit by a blast --

class BlockChainBlast : public BlockTest {
 protected:
  // Enters a line as the player would, key by key and then the input key. An empty line is useful
  // too: it drops cleared blocks from the chain, and it sets off a chain of three or more at once
  // instead of waiting for the fuse.
  void Type(const std::string& i_line) {
    UIInputPanel* panel = FindObjectOfType<UIInputPanel>();
    ASSERT_NE(panel, nullptr);
    for (char c : i_line) panel->OnClickKey(std::string(1, c));
    panel->OnClickInput();
  }
  // Returns a copy, so a chain taken here does not change when the game goes on.
  std::vector<Ref<WordBlock>> Chain() const { return _game->_listMatch; }
  // Lets the fuse burn down and the chain's clearings run.
  void BurnFuse() {
    // The selection ends when the fuse runs out, but the clearings follow with delays, hence the
    // further 30 frames.
    ASSERT_TRUE(FramesUntil([&] { return !_game->_isSelected; }, 600)) << "the fuse never ran out";
    Frames(30);
  }
};

// The blast at (4, 1) reaches columns 3 to 5 and so takes c alone. The block d at (2, 2) touches a
// and b as well as c, which lets the chain go on after c is lost.
TEST_F(BlockChainBlast, BlastTakingOneChainBlockLeavesTheRestOfTheChain) {
  Ref<WordBlock> a = Place(1, 1, BlockColor::Red, "QCA");
  Ref<WordBlock> b = Place(2, 1, BlockColor::Red, "QCB");
  Ref<WordBlock> c = Place(3, 1, BlockColor::Red, "QCC");
  Ref<WordBlock> d = Place(2, 2, BlockColor::Red, "QCD");
  WordBlock* blast = Place(4, 1, BlockColor::Blue, "QCX", ItemType::BoomArea);  // touches c only
  ASSERT_TRUE(a && b && c && d && blast);
  Frames(2);
  Type("QCA");
  Type("QCB");
  Type("QCC");
  ASSERT_EQ(Chain(), (std::vector<Ref<WordBlock>>{a, b, c}));
  // Three linked blocks light the fuse, and it stays lit when the blast brings the chain down to
  // two.
  ASSERT_TRUE(_game->_isIgnition);
  const std::int32_t score = _game->_score;

  blast->Die(0);
  Frames(5);
  ASSERT_FALSE(c);
  ASSERT_TRUE(a && b && d);
  EXPECT_EQ(_game->_score, score);

  // The empty line makes the game tidy the chain: the entry for c goes, and the two left are too
  // few to set off.
  Type("");
  EXPECT_EQ(Chain(), (std::vector<Ref<WordBlock>>{a, b}));
  EXPECT_EQ(_game->_score, score) << "two blocks left of the chain must not clear";
  Type("QCD");
  EXPECT_EQ(Chain(), (std::vector<Ref<WordBlock>>{a, b, d}));
  for (const auto& r : Chain()) EXPECT_TRUE(r->_isIgnition);

  BurnFuse();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(d);
  EXPECT_TRUE(_game->_listMatch.empty());
  // One point for each block the chain clears: a, b and d. The block lost to the blast earns
  // nothing.
  EXPECT_EQ(_game->_score, score + 3);
}

TEST_F(BlockChainBlast, BlastTakingTheWholeChainLeavesNothingToClear) {
  Ref<WordBlock> a = Place(1, 1, BlockColor::Red, "QWA");
  Ref<WordBlock> b = Place(2, 1, BlockColor::Red, "QWB");
  Ref<WordBlock> c = Place(3, 1, BlockColor::Red, "QWC");
  WordBlock* blast = Place(2, 2, BlockColor::Blue, "QWX", ItemType::BoomArea);  // touches all three
  // A group of three out of reach keeps the board from being reshuffled.
  Ref<WordBlock> g1 = Place(5, 1, BlockColor::Green, "QWG");
  Ref<WordBlock> g2 = Place(5, 2, BlockColor::Green, "QWH");
  Ref<WordBlock> g3 = Place(5, 3, BlockColor::Green, "QWI");
  ASSERT_TRUE(a && b && c && blast && g1 && g2 && g3);
  Frames(2);
  Type("QWA");
  Type("QWB");
  Type("QWC");
  ASSERT_EQ(Chain().size(), 3u);
  const std::int32_t score = _game->_score;

  blast->Die(0);
  Frames(5);
  // Every entry of the chain is now an empty reference, while the fuse it lit is still burning.
  ASSERT_FALSE(a || b || c);
  Type("");
  EXPECT_TRUE(Chain().empty());
  // The typed block starts a new chain, as there is no live block left for it to touch.
  Type("QWG");
  EXPECT_EQ(Chain(), (std::vector<Ref<WordBlock>>{g1}));

  Debug::Drain();
  BurnFuse();
  // One block is too few to clear when the fuse runs out, so it is merely unselected, with a
  // single sound and no points.
  EXPECT_EQ(CountLines(Debug::Drain(), test::kSoundUnselect), 1);
  EXPECT_TRUE(g1 && g2 && g3) << "a chain of one cleared";
  EXPECT_FALSE(g1->_isSelected);
  EXPECT_TRUE(_game->_listMatch.empty());
  EXPECT_EQ(_game->_score, score);
}

// A chain that has been set off leaves the list at once, but its blocks clear one after another.
// That leaves time to type a second chain before x3 explodes beside it.
TEST_F(BlockChainBlast, BlastFromAnEarlierChainsClearingHitsTheNewChain) {
  // Row 1: a b c x3 x2, row 2: d over b and x1 over x2; x3 carries the area blast.
  Ref<WordBlock> a = Place(1, 1, BlockColor::Red, "QEA");
  Ref<WordBlock> b = Place(2, 1, BlockColor::Red, "QEB");
  Ref<WordBlock> c = Place(3, 1, BlockColor::Red, "QEC");
  Ref<WordBlock> d = Place(2, 2, BlockColor::Red, "QED");
  Ref<WordBlock> x1 = Place(5, 2, BlockColor::Blue, "QEX");
  Ref<WordBlock> x2 = Place(5, 1, BlockColor::Blue, "QEY");
  Ref<WordBlock> x3 = Place(4, 1, BlockColor::Blue, "QEZ", ItemType::BoomArea);
  ASSERT_TRUE(a && b && c && d && x1 && x2 && x3);
  Frames(2);
  const std::int32_t score = _game->_score;
  Type("QEX");
  Type("QEY");
  Type("QEZ");
  ASSERT_EQ(Chain(), (std::vector<Ref<WordBlock>>{x1, x2, x3}));
  Type("");  // the blue chain goes off now, x3 last
  ASSERT_TRUE(Chain().empty());
  // The points are given when the chain is set off, before its blocks have gone.
  EXPECT_EQ(_game->_score, score + 3);
  Type("QEA");
  Type("QEB");
  Type("QEC");
  ASSERT_EQ(Chain(), (std::vector<Ref<WordBlock>>{a, b, c}));

  // The area block clears last in its chain. Its blast at (4, 1) reaches c at (3, 1) but not a, b
  // or d; the few frames after it let c's own clearing finish.
  ASSERT_TRUE(FramesUntil([&] { return !x3; }, 120));
  Frames(5);
  ASSERT_FALSE(c);
  ASSERT_TRUE(a && b && d);
  Type("");
  EXPECT_EQ(Chain(), (std::vector<Ref<WordBlock>>{a, b}));
  Type("QED");
  EXPECT_EQ(Chain(), (std::vector<Ref<WordBlock>>{a, b, d}));

  BurnFuse();
  EXPECT_FALSE(a || b || d);
  EXPECT_TRUE(_game->_listMatch.empty());
  // Three points for the blue chain and three for a, b and d; c again counts for nothing.
  EXPECT_EQ(_game->_score, score + 6);
}

}  // namespace
}  // namespace wf
