// Typed words, chains, clearing and scoring.
#include <nlohmann/json.hpp>

#include "app/script/GameCommands.h"
#include "tests/core/game_fixture.h"

namespace wf {
namespace {

// Feeds typed words to a running game on hand-built boards and checks what each one does to the
// chain, the fuse, the score and the logged events. SetUp empties the board and installs a level
// row of its own, so the figures expected here follow from that row and the placed blocks. Words
// enter through FindMatchedBlock. A chain then ends when its fuse burns out over frames, on an
// empty submit, or when a word arrives that cannot join it. Logged events are read by draining
// them into _events, so a test calls EventNames before it looks at their fields.
class Chains : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    EmptyBoard();
    // Three blocks light the fuse, it burns for 2 seconds, and each block past the third adds 2
    // points: a chain of 3 scores 3, of 4 scores 4 + 2, of 5 scores 5 + 4.
    UseRow(Row(1, 3, 2.0f, 2, 100));
    _log = FindObjectOfType<GameEventLog>();
    ASSERT_NE(_log, nullptr);
    // Drops whatever was logged while the game was set up, so EventNames answers only what the
    // test caused.
    _log->Take();
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> out;
    // Taking the events also removes them from the log, so a second call answers only newer ones
    // and overwrites _events.
    _events = _log->Take();
    for (const auto& e : _events) out.push_back(e["name"]);
    return out;
  }
  std::vector<std::pair<int, int>> Chain() const {
    std::vector<std::pair<int, int>> out;
    // An entry whose block was destroyed reads as null and is skipped, so this can be shorter than
    // _listMatch.
    for (const auto& b : _game->_listMatch)
      if (b) out.emplace_back(b->_cell->_x, b->_cell->_y);
    return out;
  }
  // The fuse burns only while the game runs; run frames until it is out.
  void BurnFuse() {
    // The cap keeps a fuse that never ends from hanging the test. At six frames to 0.1 s, 600
    // frames are 10 seconds, five times the row's fuse.
    for (int i = 0; i < 600 && _game->_isSelected; ++i) Frames(1);
  }
  GameEventLog* _log = nullptr;
  std::vector<nlohmann::json> _events;
};

TEST_F(Chains, FourTouchingBlocksScoreWithComboAtTheChainsCentre) {
  WordBlock* a = Place(1, 1, 1, "ANT");
  WordBlock* b = Place(2, 1, 1, "BEE");
  WordBlock* c = Place(3, 2, 1, "COW");  // touches BEE diagonally
  WordBlock* d = Place(4, 2, 1, "DOG");
  Place(3, 1, 2, "EEL");  // under COW and DOG, so nothing falls
  Place(4, 1, 3, "OWL");
  EXPECT_TRUE(_game->FindMatchedBlock("ANT"));
  EXPECT_TRUE(_game->FindMatchedBlock("BEE"));
  // Two blocks are one short of the row's three. COW makes the third and lights the fuse, and DOG
  // still joins afterwards.
  EXPECT_FALSE(_game->_isIgnition);
  EXPECT_TRUE(_game->FindMatchedBlock("COW"));
  EXPECT_TRUE(_game->_isIgnition);
  EXPECT_TRUE(a->_isIgnition && b->_isIgnition && c->_isIgnition);
  EXPECT_TRUE(_game->FindMatchedBlock("DOG"));
  EXPECT_EQ(_game->_totalChar, 12);
  // No frame has run since DOG was taken, so the fuse must still hold its full time.
  EXPECT_FLOAT_EQ(_game->_ignitionTime, 2.0f) << "every accepted word re-arms the fuse";
  // Worked out before the fuse burns, because clearing destroys the blocks and these raw pointers
  // must not be read afterwards.
  const Vec3 centre = (a->Position() + b->Position() + c->Position() + d->Position()) * 0.25f;
  BurnFuse();
  EXPECT_EQ(_game->_score, 4 + 2);
  EXPECT_EQ(_game->_combo, 1);
  EXPECT_EQ(_game->_comboSum, 1);
  EXPECT_FLOAT_EQ(_game->_itemGauge, 2);
  EXPECT_TRUE(_game->_listMatch.empty());
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Combo", "Score"}));
  EXPECT_EQ(_events[0]["combo"], 1);
  // The combo event sits half a unit above the chain's centre, while the score event below sits
  // exactly on it.
  EXPECT_NEAR(_events[0]["pos"][1].get<float>(), centre.y + 0.5f, 1e-4);
  EXPECT_EQ(_events[1]["score"], 6);
  EXPECT_NEAR(_events[1]["pos"][0].get<float>(), centre.x, 1e-4);
  EXPECT_NEAR(_events[1]["pos"][1].get<float>(), centre.y, 1e-4);
}

TEST_F(Chains, ClearingsRunOneTenthApartAndNothingFallsUntilTheLast) {
  // Five in the bottom row, a block resting on the middle one.
  std::vector<Ref<WordBlock>> row;
  const char* words[] = {"ONE", "TWO", "SIX", "TEN", "AGE"};
  // A Ref turns null once its block is destroyed, which is how the loop below sees each clearing.
  // Raw pointers could not show it.
  for (int x = 1; x <= 5; ++x) row.emplace_back(Place(x, 1, 1, words[x - 1]));
  WordBlock* above = Place(3, 2, 2, "TOP");
  for (const char* w : words) _game->FindMatchedBlock(w);
  Frames(1);
  // Less than one frame is left, so the next frame ends the chain and the frame of the clear is
  // known exactly.
  _game->_ignitionTime = 0.001f;
  Frames(1);  // the fuse runs out in this frame
  ASSERT_TRUE(_game->_listMatch.empty());
  const std::uint64_t clearFrame = _engine->FrameCount();
  std::vector<std::uint64_t> clearedAt(5, 0);
  const Vec3 start = above->Position();
  // The last of the five clears 24 frames after the chain ends, so 40 frames leave time for the
  // block above to start falling.
  for (int f = 0; f < 40; ++f) {
    Frames(1);
    for (int i = 0; i < 5; ++i)
      if (!row[i] && clearedAt[i] == 0) clearedAt[i] = _engine->FrameCount();
    bool anyLeft = false;
    for (auto& r : row) anyLeft = anyLeft || static_cast<bool>(r);
    if (anyLeft) {
      EXPECT_EQ(above->Position(), start) << "a block waits while clearings are pending";
    }
  }
  // 0, 0.1, 0.2 … s after the clear: a delay of 0 runs on the next frame, 0.1 s is six frames.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(clearedAt[i] - clearFrame, i == 0 ? 1u : 6u * i) << i;
  EXPECT_LT(above->Position().y, start.y) << "after the last clearing the block falls";
  EXPECT_EQ(_game->_score, 5 + 2 * 2);
}

TEST_F(Chains, AnotherColourDropsASmallChainAndStartsANewOne) {
  WordBlock* a = Place(1, 1, 1, "ANT");
  WordBlock* b = Place(2, 1, 1, "BEE");
  WordBlock* c = Place(3, 1, 2, "COW");
  _game->FindMatchedBlock("ANT");
  _game->FindMatchedBlock("BEE");
  // Forgets the sounds of the two selections, so the count below covers only what COW caused.
  Debug::Clear();
  EXPECT_TRUE(_game->FindMatchedBlock("COW"));
  EXPECT_FALSE(a->_isSelected);
  EXPECT_FALSE(b->_isSelected);
  EXPECT_EQ(CountLog("SoundPlay : 201, False"), 2) << "each dropped block sounds";
  EXPECT_EQ(Chain(), (std::vector<std::pair<int, int>>{{3, 1}}));
  EXPECT_EQ(_game->_selColor, BlockColor::Blue);
  EXPECT_TRUE(c->_isSelected);
  // Two blocks never reached the three that light a fuse, so they are let go without points.
  EXPECT_EQ(_game->_score, 0);
}

// A chain of one block is the case with its own branch: it keeps neither a word of another
// colour, even one that touches it, nor a word of its own colour that does not touch it.
TEST_F(Chains, AOneBlockChainGivesWayToATouchingOtherColourAndThenToAFarWordOfItsColour) {
  WordBlock* red = Place(1, 1, 1, "ANT");
  WordBlock* blue = Place(2, 1, 2, "BEE");  // touches ANT
  WordBlock* far = Place(5, 4, 2, "COW");   // blue, touching neither
  ASSERT_TRUE(_game->FindMatchedBlock("ANT"));
  ASSERT_EQ(Chain(), (std::vector<std::pair<int, int>>{{1, 1}}));
  Debug::Clear();

  EXPECT_TRUE(_game->FindMatchedBlock("BEE"));
  EXPECT_EQ(Chain(), (std::vector<std::pair<int, int>>{{2, 1}})) << "another colour starts a new chain";
  EXPECT_EQ(_game->_selColor, BlockColor::Blue);
  EXPECT_FALSE(red->_isSelected);
  EXPECT_TRUE(blue->_isSelected);
  EXPECT_EQ(CountLog(test::kSoundUnselect), 1) << "the dropped block sounds";

  Debug::Clear();
  EXPECT_TRUE(_game->FindMatchedBlock("COW"));
  EXPECT_EQ(Chain(), (std::vector<std::pair<int, int>>{{5, 4}})) << "a far word of the colour starts a new chain";
  EXPECT_EQ(_game->_selColor, BlockColor::Blue);
  EXPECT_FALSE(blue->_isSelected);
  EXPECT_TRUE(far->_isSelected);
  EXPECT_EQ(CountLog(test::kSoundUnselect), 1);

  // The game still holds a selection, now COW alone, though two chains were dropped on the way.
  EXPECT_TRUE(_game->_isSelected);
  EXPECT_FALSE(_game->_isIgnition);
  EXPECT_EQ(_game->_score, 0) << "chains of one are dropped, not scored";
  // Letters count when a word is accepted, whatever becomes of its chain: three words of three
  // letters make 9.
  EXPECT_EQ(_game->_totalChar, 9);
}

TEST_F(Chains, AFarWordOfTheChainColourClearsTheIgnitedChainAndStartsAgain) {
  Place(1, 1, 1, "ANT");
  Place(2, 1, 1, "BEE");
  Place(3, 1, 1, "COW");
  Place(4, 1, 1, "DOG");
  // In the first column but three rows above ANT, so it touches no chain block. No frame runs in
  // this test, so it is still there when the chain is read.
  Place(1, 4, 1, "FAR");
  for (const char* w : {"ANT", "BEE", "COW", "DOG"}) _game->FindMatchedBlock(w);
  _log->Take();
  EXPECT_TRUE(_game->FindMatchedBlock("FAR"));
  // The old chain is scored inside the call that takes FAR, with no frame in between.
  EXPECT_EQ(_game->_score, 4 + 2);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Combo", "Score"}));
  EXPECT_EQ(Chain(), (std::vector<std::pair<int, int>>{{1, 4}}));
  EXPECT_TRUE(_game->_isSelected);
  EXPECT_FALSE(_game->_isIgnition);
}

TEST_F(Chains, ABlockTouchingOnlyTheFirstBlockContinuesTheChain) {
  Place(2, 2, 1, "ANT");
  Place(3, 3, 1, "BEE");
  // Two columns and two rows from BEE, the block added last, so joining must test every block of
  // the chain and not just its end.
  Place(1, 1, 1, "COW");  // touches ANT only
  for (const char* w : {"ANT", "BEE", "COW"}) EXPECT_TRUE(_game->FindMatchedBlock(w));
  EXPECT_EQ(_game->_listMatch.size(), 3u);
  EXPECT_TRUE(_game->_isIgnition);
}

TEST_F(Chains, AChainOfThreeBurnsOutForThreePointsWithoutCombo) {
  Place(1, 1, 1, "ANT");
  Place(2, 1, 1, "BEE");
  Place(3, 1, 1, "COW");
  for (const char* w : {"ANT", "BEE", "COW"}) _game->FindMatchedBlock(w);
  BurnFuse();
  EXPECT_EQ(_game->_score, 3);
  EXPECT_EQ(_game->_combo, 0);
  // Three blocks add 1 to the gauge, where the chain of four, with its combo, adds 2.
  EXPECT_FLOAT_EQ(_game->_itemGauge, 1);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Score"}));
}

TEST_F(Chains, EmptySubmitClearsAnIgnitedChainAtOnceButNotAShortOne) {
  Place(1, 1, 1, "ANT");
  Place(2, 1, 1, "BEE");
  Place(3, 1, 1, "COW");
  _game->FindMatchedBlock("ANT");
  // One block is not an ignited chain, so the empty submit is refused and ANT stays selected.
  EXPECT_FALSE(_game->FindMatchedBlock(""));
  EXPECT_EQ(_game->_listMatch.size(), 1u);
  _game->FindMatchedBlock("BEE");
  _game->FindMatchedBlock("COW");
  const int chars = _game->_totalChar;
  EXPECT_TRUE(_game->FindMatchedBlock(""));
  EXPECT_EQ(_game->_score, 3);
  EXPECT_TRUE(_game->_listMatch.empty());
  EXPECT_FALSE(_game->_isSelected);
  EXPECT_EQ(_game->_totalChar, chars) << "the early clear counts no characters";
}

TEST_F(Chains, WordsThatTakeNothingChangeNothing) {
  Place(1, 1, 1, "ANT");
  EXPECT_FALSE(_game->FindMatchedBlock("ant")) << "compared exactly, case included";
  EXPECT_FALSE(_game->FindMatchedBlock("NOPE"));
  EXPECT_TRUE(_game->FindMatchedBlock("ANT"));
  EXPECT_FALSE(_game->FindMatchedBlock("ANT")) << "a block already in the chain is skipped";
  EXPECT_EQ(_game->_totalChar, 3);
  // With the game stopped even a word that is on the board is refused, though the attempt is still
  // logged.
  _game->_isGameStart = false;
  Place(2, 1, 1, "BEE");
  EXPECT_FALSE(_game->FindMatchedBlock("BEE"));
  EXPECT_TRUE(Debug::Contains("FindMatchedBlock : BEE"));
}

TEST_F(Chains, ReDealKeepsItemsAndPlacesAndClearsSelection) {
  WordBlock* a = Place(1, 1, 1, "ANT", ItemType::TimeBonus);
  WordBlock* b = Place(3, 3, 2, "BEE");
  _game->FindMatchedBlock("ANT");
  // Counts the words in use before the re-deal. If the old words were not freed, the second count
  // would be higher.
  const int marked = [&] {
    int n = 0;
    for (const auto& w : _game->_listWord) n += w->_mark;
    return n;
  }();
  _game->ResetAllBlock();
  EXPECT_EQ(a->_itemType, ItemType::TimeBonus);
  EXPECT_EQ(a->_cell->_x, 1);
  EXPECT_FALSE(a->_isSelected);
  EXPECT_FALSE(b->_isSelected);
  int after = 0;
  for (const auto& w : _game->_listWord) after += w->_mark;
  EXPECT_EQ(after, marked) << "one word per block, old ones freed";
  for (WordBlock* blk : {a, b}) {
    // The re-deal draws colours anew, so only their range can be checked, not their values.
    EXPECT_GE(static_cast<int>(blk->_color), 1);
    EXPECT_LE(static_cast<int>(blk->_color), 3);
    EXPECT_TRUE(blk->_word && blk->_word->_mark);
  }
}

TEST_F(Chains, AChainBlockClearedByABlastLeavesTheChainBeforeItIsRead) {
  WordBlock* a = Place(1, 1, 1, "ANT");
  // The blocks that may be destroyed are held by Ref, so they can be tested for null. ANT lies
  // outside the blast and stays a plain pointer.
  Ref<WordBlock> b = Place(2, 1, 1, "BEE");
  Ref<WordBlock> bomb = Place(3, 2, 2, "ONE", ItemType::BoomArea);  // next to BEE
  Ref<WordBlock> hit = Place(4, 2, 2, "TWO");                       // next to the bomb
  Ref<WordBlock> safe = Place(5, 4, 2, "SIX");
  _game->FindMatchedBlock("ANT");
  _game->FindMatchedBlock("BEE");
  bomb->Die(0);  // as if another chain had cleared it: its blast reaches BEE
  Frames(3);
  EXPECT_FALSE(bomb);
  EXPECT_FALSE(b) << "the blast cleared a block of the chain";
  EXPECT_FALSE(hit);
  EXPECT_TRUE(safe);
  // Every later path that reads or ends the chain must skip the cleared block.
  Place(2, 2, 1, "CAT");
  // CAT touches ANT diagonally, so it can join although BEE, the block added last, is gone.
  EXPECT_TRUE(_game->FindMatchedBlock("CAT"));
  EXPECT_EQ(Chain(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
  BurnFuse();
  EXPECT_FALSE(a->_isSelected);
  EXPECT_EQ(_game->_score, 0) << "blasts score nothing, a chain of two is dropped";
}

TEST_F(Chains, AColourBlastClearsEveryBlockOfItsColourWithoutPoints) {
  Place(1, 1, 2, "ANT", ItemType::BoomColor);
  Place(2, 1, 2, "BEE");
  Place(3, 1, 2, "COW");
  Ref<WordBlock> far1 = Place(5, 4, 2, "FAR");
  Ref<WordBlock> other = Place(5, 1, 1, "RED");
  for (const char* w : {"ANT", "BEE", "COW"}) _game->FindMatchedBlock(w);
  BurnFuse();
  // Three clearings a tenth of a second apart take about 12 frames. The rest is time for the
  // colour blast to reach FAR.
  Frames(30);
  EXPECT_FALSE(far1) << "the blast reached every blue block";
  EXPECT_TRUE(other);
  EXPECT_EQ(_game->_score, 3) << "only the chain scores";
}

}  // namespace
}  // namespace wf
