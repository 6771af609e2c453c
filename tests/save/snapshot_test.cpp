// An unfinished game saved when the app goes to the background, resumed in the next run.
#include <functional>
#include <map>

#include "app/App.h"
#include "board/CellManager.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/SaveStore.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// Checks that a game survives the end of the process: a pause event writes the board to board.dat,
// the engine is destroyed, and a new engine with another seed opens the same file. The values are
// back once the game screen has loaded; the blocks return only when the countdown ends, and the
// snapshot is deleted then. Tests therefore play, deliver a pause, copy what they expect, call
// NextRun, compare the values, call EndCountdown and compare the blocks. BlockView is a plain copy
// of one block, so a list taken in the old run can be compared after its engine is gone.
struct BlockView {
  int x, y, color, item;
  std::string word;
  // Orders by cell alone while equality compares all five fields, so two boards sorted this way
  // line up cell by cell and still differ if a colour, item or word changed.
  bool operator<(const BlockView& o) const { return std::tie(x, y) < std::tie(o.x, o.y); }
  bool operator==(const BlockView& o) const = default;
};

// Holds raw pointers to the game and the board of the current game screen. They are valid until
// the scene or the engine is replaced, and StartGameScreen fetches them anew.
class Snapshot : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StartGameScreen();
  }
  // Also serves as a second visit within the same run. The singletons are read after the load and
  // one frame, since those of the previous scene must not be used any more.
  void StartGameScreen() {
    RegisterGame();
    _engine->LoadSceneNow("Game");
    Frames(1);
    _game = GameManager::Instance();
    _board = CellManager::Instance();
  }
  // The app closes; the next run starts on the game screen with the same save folder.
  // i_between runs after the app has closed, before the next run opens the files.
  void NextRun(const std::function<void()>& i_between = {}) {
    // The quit notice has to come while the engine still exists. From the reset until
    // StartGameScreen, _game and _board point to destroyed objects, so i_between may work on the
    // files only.
    _engine->NotifyQuit();
    _engine.reset();
    if (i_between) i_between();
    NewRun(99);  // another seed: nothing may come back by chance
    StartGameScreen();
  }
  // Leaves less time than one frame lasts, so a single frame ends the countdown. That frame is
  // where the board is filled or the stored blocks come back.
  void EndCountdown() {
    _board->_initTime = 0.001f;
    Frames(1);
  }
  std::vector<BlockView> Blocks() const {
    std::vector<BlockView> out;
    // The list holds handles, and one whose block is gone yields null and is left out. Sorting by
    // cell removes the list order from the comparison.
    for (const auto& r : _game->_listBlock)
      if (const WordBlock* b = r.Get())
        out.push_back({b->_cell->_x, b->_cell->_y, static_cast<int>(b->_color), static_cast<int>(b->_itemType), b->_word->_word});
    std::sort(out.begin(), out.end());
    return out;
  }
  // The default is false, so a missing file, a missing key and a cleared flag all read as no
  // snapshot.
  bool Saved() { return SaveStore::Load("saved", false, SaveSettings{"board.dat"}); }
  GameManager* _game = nullptr;
  CellManager* _board = nullptr;
};

TEST_F(Snapshot, APausedGameResumesInTheNextRunValuesAndBlocks) {
  EndCountdown();
  Frames(30);
  _game->_curLevel = 4;  // a level with an extra word list of its own
  _game->InitLevel();
  EndCountdown();
  // Each counter gets a different value, so a field restored into the wrong place shows up.
  _game->_score = 77;
  _game->_totalChar = 123;
  _game->_combo = 2;
  _game->_comboSum = 5;
  _game->_itemGauge = 1.5f;
  // Gives at least one block an item, so the comparison of the boards covers stored items too.
  _game->_listBlock[3]->SetItem(ItemType::BoomColor);
  const float clock = _game->_gameTime, limit = _game->_gameTimeMax;
  const std::vector<BlockView> before = Blocks();
  ASSERT_FALSE(before.empty());
  // No frame runs between the event and the checks, so the snapshot must be written while the
  // event is delivered.
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  EXPECT_TRUE(Debug::Contains("Board Data is Saved"));
  EXPECT_TRUE(Saved());

  NextRun();
  EXPECT_EQ(_game->_curLevel, 4);
  EXPECT_EQ(_game->_score, 77);
  EXPECT_EQ(_game->_totalChar, 123);
  EXPECT_EQ(_game->_combo, 2);
  EXPECT_EQ(_game->_comboSum, 5);
  EXPECT_FLOAT_EQ(_game->_itemGauge, 1.5f);
  EXPECT_FLOAT_EQ(_game->_gameTime, clock);
  EXPECT_FLOAT_EQ(_game->_gameTimeMax, limit) << "the saved limit, not plus the level's bonus again";
  EXPECT_TRUE(Saved()) << "still waiting during the countdown";
  EndCountdown();
  EXPECT_EQ(Blocks(), before);
  EXPECT_FALSE(Saved()) << "restored once";
  EXPECT_TRUE(Debug::Contains("Board Data is Loaded"));
}

TEST_F(Snapshot, AResumedGameHasTheWordsOfEveryLevelItPassed) {
  EndCountdown();
  const std::size_t base = _game->_listWord.size();
  // Eight calls take the game from level 1 to 9. A resume that opened only the list of the stored
  // level would come back with fewer words than were collected on the way.
  for (int level = 2; level <= 9; ++level) _game->GameLevelUp();  // opens lists at 4 and 8
  const std::size_t played = _game->_listWord.size();
  ASSERT_GT(played, base);
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  NextRun();
  EXPECT_EQ(_game->_curLevel, 9);
  EXPECT_EQ(_game->_listWord.size(), played);
}

TEST_F(Snapshot, AfterGameOverTheNextVisitStartsFresh) {
  EndCountdown();
  _game->_score = 12;
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  // The pause has to be lifted before the clock can end the game. A limit of zero then makes the
  // next frame the last one.
  _game->PauseGame(false);
  _game->_gameTimeMax = 0;
  Frames(1);
  ASSERT_TRUE(_game->_isGameOver);
  EXPECT_FALSE(Saved());
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  EXPECT_FALSE(Saved()) << "no snapshot after the game is over";
  NextRun();
  EXPECT_EQ(_game->_score, 0);
  EXPECT_EQ(_game->_curLevel, 1);
  EXPECT_EQ(InitManager::GetRecordData()->Count(), 1) << "the game over left a record";
}

TEST_F(Snapshot, StoredBlocksThatCannotComeBackAreSkippedOrGetAFreeWord) {
  EndCountdown();
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  NextRun([] {
    const SaveSettings f{"board.dat"};
    // Only the count and the first four entries are replaced; the flag and the game values stay as
    // the pause event wrote them. The count of 4 keeps entries with higher numbers from being
    // read.
    SaveStore::Transaction tx(f);
    SaveStore::Save("count", std::int32_t{4}, f);
    // 0: a stone cell at level 1; 1: off the grid; 2: a word no list holds; 3: a good one.
    const int cells[4][2] = {{0, 0}, {40, 2}, {2, 2}, {3, 3}};
    for (int i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i);
      SaveStore::Save("wx_" + n, cells[i][0], f);
      SaveStore::Save("wy_" + n, cells[i][1], f);
      SaveStore::Save("wc_" + n, std::int32_t{2}, f);
      SaveStore::Save("wi_" + n, std::int32_t{0}, f);
      // Entries 0, 1 and 3 all store CAT. The first two are rejected for their cells and must not
      // use up the word, or entry 3 could not show it.
      SaveStore::Save("ws_" + n, i == 2 ? "ZZZQX" : "CAT", f);
    }
    ASSERT_TRUE(tx.Commit());
  });
  Debug::Clear();
  EndCountdown();
  EXPECT_TRUE(Debug::Contains("Cell is Blocked"));
  EXPECT_TRUE(Debug::Contains("Cell is Outside : 40, 2"));
  const std::vector<BlockView> blocks = Blocks();
  // Two of the four entries survive and nothing tops the board up. Sorted by x, the block at (2,
  // 2) comes first and the one at (3, 3) second.
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].x, 2);
  EXPECT_NE(blocks[0].word, "ZZZQX");
  EXPECT_FALSE(blocks[0].word.empty()) << "a free word instead";
  EXPECT_EQ(blocks[1].word, "CAT");
}

TEST_F(Snapshot, ASnapshotThatBringsBackNoBlockFillsTheBoard) {
  // Saved during the first countdown: values only, no block entries.
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  ASSERT_TRUE(Saved());
  NextRun();
  EndCountdown();
  EXPECT_EQ(_game->_listBlock.size(), 20u) << "a full first fill";
  EXPECT_FALSE(Saved());
}

TEST_F(Snapshot, ABogusBlockCountIsNotBelieved) {
  EndCountdown();
  const std::size_t n = _game->_listBlock.size();
  // The largest 32-bit value, far more than the number of stored entries. The restore must end
  // without running up to it and leave the usual number of blocks.
  NextRun([] { SaveStore::Save("count", std::int32_t{2147483647}, SaveSettings{"board.dat"}); });
  EndCountdown();
  EXPECT_EQ(_game->_listBlock.size(), n);
}

TEST_F(Snapshot, AResumedBoardHasExactlyTheStoredGaugeAndItems) {
  EndCountdown();
  const float threshold = _game->_curLevelInfo->itemGauge();
  ASSERT_GT(threshold, 0);
  ASSERT_LT(threshold, 6.5f) << "the stored gauge is enough for an award";
  // Lies above the threshold on purpose: a restore that went through the normal award path would
  // spend gauge and add an item, and both are compared below.
  _game->_itemGauge = 6.5f;
  // Clears items that came with the fill, so the two set next are the only ones on the board.
  for (auto& b : _game->_listBlock) b->SetItem(ItemType::None);
  _game->_listBlock[2]->SetItem(ItemType::TimeBonus);
  _game->_listBlock[7]->SetItem(ItemType::BoomArea);
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  const std::vector<BlockView> before = Blocks();
  NextRun();
  EXPECT_FLOAT_EQ(_game->_itemGauge, 6.5f);
  EndCountdown();
  EXPECT_FLOAT_EQ(_game->_itemGauge, 6.5f) << "re-creating the stored blocks spends nothing";
  EXPECT_EQ(Blocks(), before) << "items as stored, no extra one";
}

// A snapshot written by hand: entry i in cell (i + 1, 1) with the given word.
void WriteBlocks(const std::vector<std::string>& i_words) {
  const SaveSettings f{"board.dat"};
  SaveStore::Transaction tx(f);
  // Writes no flag and no game values, so a pause event must have saved a snapshot before.
  // Existing entries numbered beyond the count are left in place.
  SaveStore::Save("count", static_cast<std::int32_t>(i_words.size()), f);
  for (std::size_t i = 0; i < i_words.size(); ++i) {
    const std::string n = std::to_string(i);
    SaveStore::Save("wx_" + n, static_cast<std::int32_t>(i + 1), f);
    SaveStore::Save("wy_" + n, std::int32_t{1}, f);
    SaveStore::Save("wc_" + n, std::int32_t{1}, f);
    SaveStore::Save("wi_" + n, std::int32_t{0}, f);
    SaveStore::Save("ws_" + n, i_words[i], f);
  }
  ASSERT_TRUE(tx.Commit());
}

TEST_F(Snapshot, ARestoredBoardShowsEveryWordOnOneBlockAtMost) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    bool onlyCatFree;  // every other word of the list is in use when the blocks come back
  };
  // In the first case the blocks at (1, 1) and (3, 1) both ask for CAT and the first gets it. In
  // the second, the unknown word at (1, 1) needs a replacement while CAT is the only free word,
  // yet CAT belongs to the entry at (2, 1).
  const Case cases[] = {
      {"one word stored twice", {"CAT", "DOG", "CAT"}, false},
      {"a free word drawn before a later entry stores it", {"ZZZQX", "CAT"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndCountdown();
    _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
    NextRun([&] { WriteBlocks(c.words); });
    // A set mark means the word is in use. This must happen before the countdown ends, because
    // that is when the restore draws its free words.
    if (c.onlyCatFree)
      for (const auto& w : _game->_listWord) w->_mark = w->_word != "CAT";
    EndCountdown();
    std::map<std::string, int> shown;
    for (const auto& b : Blocks()) ++shown[b.word];
    for (const auto& [word, n] : shown) EXPECT_EQ(n, 1) << word;
    const WordBlock* cat = _board->GetCell(c.onlyCatFree ? 2 : 1, 1)->_block.Get();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->_word->_word, "CAT") << "the entry that stores the word keeps it";
    // Leaves a running countdown behind, which the next round ends in its first step.
    NextRun();
  }
}

// How a finished game gives way to the next one on the game screen.
enum class NextGame { Restart, NewVisit };

class SnapshotOfTheNextGame : public Snapshot, public ::testing::WithParamInterface<NextGame> {};

TEST_P(SnapshotOfTheNextGame, SavedInItsCountdownResumesToAFreshFill) {
  EndCountdown();
  // Eleven level-ups lead to level 12, whose board holds more than 20 blocks. The size alone then
  // tells the old board from a fresh level-1 fill.
  for (int level = 2; level <= 12; ++level) _game->GameLevelUp();
  Frames(120);  // the larger area fills
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  const std::vector<BlockView> old = Blocks();
  ASSERT_GT(old.size(), 20u);
  _game->PauseGame(false);
  _game->_gameTimeMax = 0;
  Frames(1);
  ASSERT_TRUE(_game->_isGameOver);
  // The numbered block entries are the keys with an underscore, such as wx_0. If they stayed, the
  // next game's snapshot, saved without blocks, could pick them up.
  for (const auto& e : SaveStore::Entries(SaveSettings{"board.dat"}))
    EXPECT_TRUE(e.key == "fileVer" || e.key == "saved" || e.key.find('_') == std::string::npos)
        << e.key << " outlives the game it belongs to";
  if (GetParam() == NextGame::Restart) _game->RestartGame();
  else StartGameScreen();
  ASSERT_GT(_board->_initTime, 0);
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));  // in the new game's countdown
  ASSERT_TRUE(Saved());
  NextRun();
  EXPECT_EQ(_game->_curLevel, 1);
  EndCountdown();
  const std::vector<BlockView> now = Blocks();
  EXPECT_EQ(now.size(), 20u) << "a fresh level-1 fill";
  EXPECT_NE(now, old);
  // The level's number of colours is also its highest colour value, so a block left over from
  // level 12 could exceed it.
  const int colours = _game->_curLevelInfo->blockNum();
  for (const auto& b : now) EXPECT_LE(b.color, colours) << "a colour level 1 does not have";
}

INSTANTIATE_TEST_SUITE_P(Snapshot, SnapshotOfTheNextGame, ::testing::Values(NextGame::Restart, NextGame::NewVisit),
                         [](const auto& i) { return i.param == NextGame::Restart ? "Restart" : "NewVisit"; });

TEST_F(Snapshot, AResumedGameInterruptedInItsCountdownKeepsItsOwnBlocks) {
  EndCountdown();
  Frames(30);
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  const std::vector<BlockView> before = Blocks();
  ASSERT_FALSE(before.empty());
  NextRun();
  ASSERT_GT(_board->_initTime, 0);
  // The board has no blocks yet at this point. Saving that empty state over the stored entries
  // would lose them, so the second snapshot must keep the entries of the first.
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));  // again, before its blocks are back
  NextRun();
  EndCountdown();
  EXPECT_EQ(Blocks(), before);
  EXPECT_FALSE(Saved());
  for (const auto& e : SaveStore::Entries(SaveSettings{"board.dat"}))
    EXPECT_EQ(e.key.find("wx_"), std::string::npos) << "restored and deleted: its entries go with it";
}

}  // namespace
}  // namespace wf
