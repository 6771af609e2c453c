// The toast of a trophy won in play: it shows at once with the trophy's name and the trophy
// sound, covers no block of the board (at the widest board) nor the pause button, goes after its
// few seconds, shows trophies won together one after another, and none shows over the result
// panel. The result panel lists the game's trophies.
#include <algorithm>

#include "app/scenes/GameScene.h"
#include "screens/UITrophyToast.h"
#include "tests/screens/game_screen_fixture.h"

namespace wf {
namespace {

// The log line the sound leaves, so a test can count how often it was played.
constexpr const char* kSoundTrophy = "SoundPlay : 240, False";

// Strict comparisons: boxes that only share an edge do not overlap. With a from x 0 to 10 and b
// from 10 to 20, b.x < a.xMax() is 10 < 10, so the answer is false.
bool Overlap(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

class TrophyToast : public test::GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    CloseTutorial();
    EmptyBoard();
    UseRow(Row(1, 3, 2.0f, 2, 100));
    _toast = FindObjectOfType<UITrophyToast>();
    ASSERT_NE(_toast, nullptr);
  }
  // The three words are submitted one by one, then an empty line, which clears the chain they
  // form. A failed ASSERT here leaves only this helper; the calling test runs on.
  void ClearChainOfThree(const char* a, const char* b, const char* c) {
    Place(1, 0, 1, a);
    Place(2, 0, 1, b);
    Place(3, 0, 1, c);
    for (const char* w : {a, b, c, ""}) ASSERT_TRUE(_game->FindMatchedBlock(w)) << w;
  }
  Text* TextOf(const std::string& i_name) { return Get<Text>(i_name); }
  UITrophyToast* _toast = nullptr;
};

TEST_F(TrophyToast, AChainShowsTheFirstTrophyAtOnceWithItsSoundAndItGoesAgain) {
  // Empties the log first, so the count below covers only what this chain plays.
  Debug::Drain();
  ClearChainOfThree("ANT", "BEE", "COW");
  EXPECT_TRUE(Shown("UITrophyToast"));
  EXPECT_EQ(TextOf("TextName")->GetText(), "First Spark");
  EXPECT_EQ(test::CountLines(Debug::Recent(), kSoundTrophy), 1);
  // No frames are added for the slides: the whole visit has to fit in kShowSeconds.
  Frames(test::FramesFor(UITrophyToast::kShowSeconds));
  EXPECT_FALSE(Shown("UITrophyToast"));
  EXPECT_FALSE(_toast->IsShowing());
}

TEST_F(TrophyToast, ItCoversNoBlockOfTheWidestBoardNorThePauseButton) {
  // The widest, tallest board, full, with the toast fully down.
  _board->SetBlockArea(GameLayout::kColumns, GameLayout::kRows);
  // Fills each free cell. The third argument runs 1, 2, 3, 1 along a row and shifts by one per
  // row, so direct neighbours never get the same value.
  for (int y = 0; y < GameLayout::kRows; ++y)
    for (int x = 0; x < GameLayout::kColumns; ++x)
      if (!BlockAt(x, y) && !CellAt(x, y)->IsBlocked()) _game->CreateNewBlock(x, y, 1 + (x + y) % 3, "");
  // Called directly, so no chain has to be cleared and the board stays full.
  _toast->OnTrophy(0);
  Frames(test::FramesFor(UITrophyToast::kSlideSeconds));
  ASSERT_TRUE(Shown("UITrophyToast"));
  const Rect toast = Find("UITrophyToast")->GetComponent<RectTransform>()->CanvasBounds();
  int blocks = 0;
  for (const auto& ref : _game->_listBlock)
    if (const WordBlock* b = ref.Get()) {
      // Counted because the overlap check would pass unnoticed on an empty list; entries whose
      // Get() is null are skipped.
      ++blocks;
      const Rect r = b->_rtRoot->CanvasBounds();
      EXPECT_FALSE(Overlap(toast, r)) << b->_word->_word;
    }
  EXPECT_GT(blocks, 30);
  EXPECT_FALSE(Overlap(toast, Find("BoardFrame")->GetComponent<RectTransform>()->CanvasBounds()));
  EXPECT_FALSE(Overlap(toast, Find("ButtonMenu")->GetComponent<RectTransform>()->CanvasBounds()));
  EXPECT_FALSE(Overlap(toast, Find("TextInput")->GetComponent<RectTransform>()->CanvasBounds()));
}

TEST_F(TrophyToast, TrophiesWonTogetherShowOneAfterAnother) {
  // Both arrive before a frame runs, so the second must wait without replacing the first.
  _toast->OnTrophy(Trophies::IndexOf("level_5"));
  _toast->OnTrophy(Trophies::IndexOf("score_300"));
  EXPECT_EQ(TextOf("TextName")->GetText(), "Warming Up");
  Frames(test::FramesFor(UITrophyToast::kShowSeconds));
  EXPECT_TRUE(Shown("UITrophyToast"));
  EXPECT_EQ(TextOf("TextName")->GetText(), "High Scorer");
  Frames(test::FramesFor(UITrophyToast::kShowSeconds));
  EXPECT_FALSE(Shown("UITrophyToast"));
}

TEST_F(TrophyToast, TheResultPanelListsTheGamesTrophiesAndNoToastCoversIt) {
  ClearChainOfThree("ANT", "BEE", "COW");
  // Three different items in one game earn the second trophy looked for below.
  _game->OnItemUsed(ItemType::BoomArea);
  _game->OnItemUsed(ItemType::TimeBonus);
  _game->OnItemUsed(ItemType::BoomColor);
  EndGame();
  Frames(test::FramesFor(2));
  ASSERT_TRUE(Shown("UIGameResult"));
  EXPECT_FALSE(Shown("UITrophyToast"));
  const std::string list = TextOf("TextTrophies")->GetText();
  EXPECT_NE(list.find("First Spark"), std::string::npos) << list;
  EXPECT_NE(list.find("Full Toolbox"), std::string::npos) << list;
  EXPECT_EQ(list.find("Regular"), std::string::npos) << "ten games to go: " << list;
}

// The game ends straight after SetUp, with no chain cleared and no item used, so nothing is won.
TEST_F(TrophyToast, AGameWithoutTrophiesShowsNoTrophyLine) {
  EndGame();
  Frames(test::FramesFor(2));
  ASSERT_TRUE(Shown("UIGameResult"));
  EXPECT_FALSE(Shown("TextTrophies"));
}

}  // namespace
}  // namespace wf
