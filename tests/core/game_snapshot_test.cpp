// The core's side of a game taken away and brought back: the snapshot it takes, the game it
// resumes from one, and the one way a word enters the list.
#include <algorithm>
#include <tuple>

#include "tests/support/GameBoard.h"

namespace wf {
namespace {

using test::GameBoardTest;

// Builds small exact boards and checks what GameManager puts into a snapshot and what it makes of
// one. On the way back ResumeLevel comes first and ResumeInfo second, because the level set-up
// writes values of its own that the stored ones must replace. CanResumeBlock only answers whether
// an entry fits the board as it is now, while ResumeBlocks places the entries and checks each
// again against those placed before it. AddWord is tested alongside, since blocks take their words
// from that one list. Blocks are compared by cell, colour, item and word.
bool SameBlock(const GameSnapshot::Block& a, const GameSnapshot::Block& b) {
  return std::tie(a.x, a.y, a.color, a.item, a.word) == std::tie(b.x, b.y, b.color, b.item, b.word);
}

class GameSnapshotTest : public GameBoardTest {
 protected:
  std::size_t Entries(const std::string& i_word) const {
    // Counts exact matches over the whole list, so a result of 1 proves that adding a held word
    // made no second entry.
    return static_cast<std::size_t>(
        std::count_if(_game->_listWord.begin(), _game->_listWord.end(), [&](const WordRef& w) { return w->_word == i_word; }));
  }
};

TEST_F(GameSnapshotTest, AddingAWordFindsItsFirstEntryOrAppendsOne) {
  ASSERT_FALSE(_game->_listWord.empty());
  const WordRef first = _game->_listWord.front();
  struct Case {
    std::string word;
    bool held;
  };
  // The order matters: QQZX is new the first time and held the second, so the last case relies on
  // the one before it.
  for (const Case& c : {Case{first->_word, true}, Case{"QQZX", false}, Case{"QQZX", true}}) {
    SCOPED_TRACE(c.word);
    const std::size_t before = _game->_listWord.size();
    const WordRef added = _game->AddWord(c.word);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->_word, c.word);
    EXPECT_EQ(added, _game->FindWord(c.word)) << "the first entry of the word";
    EXPECT_EQ(Entries(c.word), 1u);
    if (c.held) {
      EXPECT_EQ(_game->_listWord.size(), before);
    } else {
      ASSERT_EQ(_game->_listWord.size(), before + 1);
      EXPECT_EQ(_game->_listWord.back(), added);
      // Indices start at 0, so a list of n entries gives the new one index n.
      EXPECT_EQ(added->_index, static_cast<std::int32_t>(before)) << "numbered after the last entry";
      EXPECT_FALSE(added->_mark) << "no block shows it yet";
    }
  }
  EXPECT_EQ(_game->FindWord("NOTAWORDHERE"), nullptr);
}

TEST_F(GameSnapshotTest, TheSnapshotHoldsTheValuesAndTheBlocksInListOrder) {
  // The fixture's own blocks would otherwise be in the snapshot too.
  EmptyBoard();
  _game->_curLevel = 3;
  _game->_gameTime = 12.5f;
  _game->_gameTimeMax = 321;
  _game->_score = 44;
  _game->_totalChar = 90;
  _game->_combo = 2;
  _game->_comboSum = 7;
  _game->_itemGauge = 3.5f;
  // Column 4 is placed before column 3, so that list order and board order differ and the check
  // below can tell them apart.
  Place(4, 1, BlockColor::Green, "CAT", ItemType::TimeBonus);
  Place(3, 1, BlockColor::Red, "DOG");
  const GameSnapshot s = _game->TakeSnapshot();
  EXPECT_EQ(std::tie(s.level, s.score, s.totalChar, s.combo, s.comboSum), std::make_tuple(3, 44, 90, 2, 7));
  EXPECT_FLOAT_EQ(s.time, 12.5f);
  EXPECT_FLOAT_EQ(s.timeMax, 321);
  EXPECT_FLOAT_EQ(s.itemGauge, 3.5f);
  ASSERT_EQ(s.blocks.size(), 2u);
  // The entries can be empty, so both are tested before they are dereferenced.
  ASSERT_TRUE(s.blocks[0] && s.blocks[1]);
  EXPECT_TRUE(SameBlock(*s.blocks[0], {4, 1, BlockColor::Green, ItemType::TimeBonus, "CAT"}));
  EXPECT_TRUE(SameBlock(*s.blocks[1], {3, 1, BlockColor::Red, ItemType::None, "DOG"}));

  // A new start countdown: the blocks on the board are not this game's.
  _board->_initTime = 1;
  EXPECT_TRUE(_game->TakeSnapshot().blocks.empty());
}

TEST_F(GameSnapshotTest, ResumingGivesTheStoredValuesOverTheLevelSetUp) {
  GameSnapshot s;
  s.level = 2;
  s.time = 40;
  s.timeMax = 250;
  s.score = 18;
  s.totalChar = 60;
  s.combo = 1;
  s.comboSum = 3;
  s.itemGauge = 2;
  // Sets up level 2 with that level's own starting values. Called after ResumeInfo it would write
  // over the restored ones.
  _game->ResumeLevel(s.level);
  ASSERT_NE(_game->_curLevelInfo, nullptr);
  EXPECT_EQ(_game->_curLevelInfo->Key(), 2) << "the stored level is set up";
  _game->ResumeInfo(s);
  // A second snapshot reads the result back, so storing and resuming are shown to agree field by
  // field.
  const GameSnapshot back = _game->TakeSnapshot();
  EXPECT_EQ(std::tie(back.level, back.score, back.totalChar, back.combo, back.comboSum), std::make_tuple(2, 18, 60, 1, 3));
  EXPECT_FLOAT_EQ(back.time, 40);
  EXPECT_FLOAT_EQ(back.timeMax, 250) << "not plus the level's bonus";
  EXPECT_FLOAT_EQ(back.itemGauge, 2);
}

TEST_F(GameSnapshotTest, StoredBlocksComeBackWhereTheBoardHasRoom) {
  EmptyBoard();
  Cell* stone = CellAt(3, 1);
  ASSERT_NE(stone, nullptr);
  stone->_isBlocked = true;
  Place(4, 1, BlockColor::Blue, "SUN");
  // CAT and DOG are put into the list so that the stored blocks name words the game knows. SUN is
  // already shown by the blue block.
  _game->AddWord("CAT");
  _game->AddWord("DOG");
  const std::vector<GameSnapshot::Block> stored = {
      {2, 1, BlockColor::Red, ItemType::BoomArea, "CAT"},
      {2, 1, BlockColor::Green, ItemType::None, "DOG"},   // the cell is taken by the entry before
      {3, 1, BlockColor::Red, ItemType::None, "DOG"},     // stone
      {40, 2, BlockColor::Red, ItemType::None, "DOG"},    // off the board
      {4, 1, BlockColor::Red, ItemType::None, "DOG"},     // a live block is there
      {5, 1, BlockColor::Yellow, ItemType::None, "SUN"},  // its word shows on another block
  };
  // Throws away what the set-up logged, leaving only the answers of CanResumeBlock.
  Debug::Drain();
  std::vector<bool> allowed;
  // Asking places nothing, so both entries for cell 2, 1 are allowed here; only ResumeBlocks finds
  // the second one blocked by the first.
  for (const auto& b : stored) allowed.push_back(_game->CanResumeBlock(b));
  EXPECT_EQ(allowed, (std::vector<bool>{true, true, false, false, false, true}));
  // Stone and a cell off the board are logged, but a cell held by a live block is refused without
  // a line.
  EXPECT_EQ(Debug::Drain(), (std::vector<std::string>{"Cell is Blocked", "Cell is Outside : 40, 2"}));

  // Every entry is given, so the resume itself keeps the board sound.
  _game->ResumeBlocks(stored);
  // The blue block that was there, plus CAT and the yellow one. The other four entries are
  // dropped.
  ASSERT_EQ(_game->_listBlock.size(), 3u);
  const WordBlock* cat = BlockAt(2, 1);
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(std::tie(cat->_color, cat->_itemType, cat->_word->_word),
            std::make_tuple(BlockColor::Red, ItemType::BoomArea, std::string("CAT")));
  EXPECT_EQ(BlockAt(3, 1), nullptr);
  EXPECT_EQ(BlockAt(4, 1)->_color, BlockColor::Blue) << "the live block stays";
  const WordBlock* other = BlockAt(5, 1);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->_color, BlockColor::Yellow);
  EXPECT_NE(other->_word->_word, "SUN") << "a free word instead of one on the board";
  EXPECT_NE(other->_word->_word, "CAT");
}

}  // namespace
}  // namespace wf
