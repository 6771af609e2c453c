// The game core's clock, levels, pause, re-deal, restart and game over.
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/script/GameCommands.h"
#include "board/Cell.h"
#include "core/InitManager.h"
#include "platform/Time.h"
#include "tests/core/game_fixture.h"

namespace wf {
namespace {

// Fixture for the tests below: the base class brings up a game, and the helpers read back what it
// raised (the event log) and what it wrote to disk (the analytics file).
class Core : public test::GameTest {
 protected:
  // Leaves the log undrained, so the events of the game's own start are still there for the first
  // test to read.
  void SetUp() override {
    GameTest::SetUp();
    _log = FindObjectOfType<GameEventLog>();
    ASSERT_NE(_log, nullptr);
  }
  // Taking the events also empties the log, so a call returns just what was raised since the last
  // one. Tests call _log->Take() first to drop events they don't care about.
  std::vector<std::string> EventNames() {
    std::vector<std::string> out;
    for (const auto& e : _log->Take()) out.push_back(e["name"]);
    return out;
  }
  // The analytics events the run logged, in order.
  std::vector<nlohmann::json> Analytics() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(_saveDir / "analytics.jsonl");
    // Parsing is told not to throw: a malformed line becomes a discarded value in the list instead
    // of ending the test with an exception.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
  }
  std::vector<std::string> AnalyticsNames() const {
    std::vector<std::string> out;
    for (const auto& e : Analytics()) out.push_back(e.value("name", ""));
    return out;
  }
  GameEventLog* _log = nullptr;
};

TEST_F(Core, ANewGameResetsAndAppliesLevelOne) {
  // The game screen answers the tutorial's start by pausing.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"TutorialStart", "Paused"}));
  EXPECT_TRUE(_game->_isGameStart);
  EXPECT_EQ(_game->_curLevel, 1);
  ASSERT_NE(_game->_curLevelInfo, nullptr);
  EXPECT_FLOAT_EQ(_game->_gameTimeMax, 300 + _game->_curLevelInfo->bonusTime());
  // The score at which the level begins: its running total less the points that belong to the
  // level itself.
  EXPECT_EQ(_game->BeforeTotalScore(), _game->_curLevelInfo->totalScore() - _game->_curLevelInfo->levelScore());
  EXPECT_TRUE(_board->_isEnable);
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"game_start"}));
  EXPECT_TRUE(Debug::Contains("SoundPlay : 2, True")) << "the game music starts";
}

TEST_F(Core, TheClockRunsOnlyWhilePlaying) {
  Frames(30);
  EXPECT_FLOAT_EQ(_game->_gameTime, 0) << "the countdown holds the clock";
  SkipCountdown();
  Frames(60);
  // 61 frames, not 60: the clock already holds one frame when SkipCountdown returns. The tolerance
  // is far below a frame (about 0.0167 s), so one frame more or less fails.
  EXPECT_NEAR(_game->_gameTime, 61.0f / 60, 1e-3);
  _game->PauseGame(true);
  EmptyBoard();
  _board->_isEnable = true;
  Place(2, 1, 1, "ANT");
  // The typed word lights a fuse, so the pause has a second timer to hold besides the clock.
  _game->FindMatchedBlock("ANT");
  const float clock = _game->_gameTime, fuse = _game->_ignitionTime;
  Frames(60);
  EXPECT_FLOAT_EQ(_game->_gameTime, clock);
  EXPECT_FLOAT_EQ(_game->_ignitionTime, fuse);
  // Just one block was placed, so a second one can only have come from the refill.
  EXPECT_GT(_game->_listBlock.size(), 1u) << "the board still refills while paused";
  EXPECT_EQ(EventNames().back(), "Paused");
}

TEST_F(Core, TheGameEndsInTheFrameTheClockReachesTheLimit) {
  SkipCountdown();
  // Three frames short of the limit: two frames leave the clock under it and the third reaches it.
  _game->_gameTimeMax = _game->_gameTime + 3 * Time::deltaTime();
  _log->Take();
  Frames(2);
  EXPECT_FALSE(_game->_isGameOver);
  Frames(1);
  EXPECT_TRUE(_game->_isGameOver);
  EXPECT_FALSE(_board->_isEnable);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"GameOver"}));
  EXPECT_TRUE(Debug::Contains("GameOver : False"));
  ASSERT_FALSE(Analytics().empty());
  const nlohmann::json over = Analytics().back();
  EXPECT_EQ(over["name"], "game_over");
  EXPECT_EQ(over["parameters"], nlohmann::json::parse(R"([{"name":"score","type":"int","value":0}])"));
  const float clock = _game->_gameTime;
  Frames(10);
  EXPECT_FLOAT_EQ(_game->_gameTime, clock) << "the clock stops after the game";
  EXPECT_TRUE(EventNames().empty()) << "a game ends once";
}

TEST_F(Core, ATimeBonusInTheLastSecondKeepsTheGameGoing) {
  EmptyBoard();
  WordBlock* clock = Place(1, 1, 1, "CLOCK", ItemType::TimeBonus);
  _game->_gameTimeMax = _game->_gameTime + 0.5f;
  clock->Die(0);
  Frames(45);
  EXPECT_FALSE(_game->_isGameOver);
  // Half a second plus the bonus of ten makes 10.5 s, less 45 frames (0.75 s) leaves about 9.75 s.
  // Without the bonus the limit would have passed after some 30 frames.
  EXPECT_NEAR(_game->RemainTime(), 10.5f - 45.0f / 60, 0.05f);
}

TEST_F(Core, OneLevelUpPerFrameAndNoneAtLevelTwenty) {
  SkipCountdown();
  _log->Take();
  Debug::Clear();
  // Past two thresholds at once: two level-ups in two frames.
  const LevelInfo* level2 = InitManager::Data()->GetRow<LevelInfo>(2);
  ASSERT_NE(level2, nullptr);
  // Level two's total also lies past level one's, and reaching a total is enough. The frames go 1
  // to 2, then 2 to 3, and the third stays at 3 because level three's total is not reached.
  _game->_score = level2->totalScore();
  const float limit = _game->_gameTimeMax;
  Frames(1);
  EXPECT_EQ(_game->_curLevel, 2);
  Frames(1);
  EXPECT_EQ(_game->_curLevel, 3);
  Frames(1);
  EXPECT_EQ(_game->_curLevel, 3);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"LevelUp", "LevelUp"}));
  std::vector<nlohmann::json> ups;
  // rfind from position 0 matches only at the start, so this is a prefix test.
  for (const auto& e : Analytics())
    if (e["name"].get<std::string>().rfind("levelup_", 0) == 0) ups.push_back(e);
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(ups[0]["name"], "levelup_2");
  EXPECT_EQ(ups[1]["name"], "levelup_3");
  EXPECT_EQ(ups[0]["parameters"][0]["name"], "score");
  EXPECT_EQ(ups[0]["parameters"][0]["value"], level2->totalScore());
  EXPECT_EQ(ups[0]["parameters"][1]["name"], "game_time");
  EXPECT_EQ(ups[0]["parameters"][1]["type"], "double");
  const LevelInfo* level3 = InitManager::Data()->GetRow<LevelInfo>(3);
  EXPECT_FLOAT_EQ(_game->_gameTimeMax, limit + level2->bonusTime() + level3->bonusTime());
  EXPECT_EQ(_game->_curLevelInfo, level3);
  // Level 20 is the last.
  _game->_curLevel = 20;
  // Loads the row that belongs to the level number just set by hand.
  _game->InitLevel();
  _game->_score = 100000;
  Frames(3);
  EXPECT_EQ(_game->_curLevel, 20);
}

TEST_F(Core, ALevelUpOpensTheLargerAreaAndItsWordList) {
  SkipCountdown();
  const std::size_t words = _game->_listWord.size();
  const LevelInfo* level4 = InitManager::Data()->GetRow<LevelInfo>(4);
  // If level four named no word list, the growth check below would have nothing to show.
  ASSERT_FALSE(level4->openWord().empty());
  _game->_curLevel = 3;
  _game->GameLevelUp();
  EXPECT_GT(_game->_listWord.size(), words) << level4->openWord() << " is appended";
  int open = 0;
  for (int y = 0; y < _board->_height; ++y)
    for (int x = 0; x < _board->_width; ++x) open += !_board->GetCell(x, y)->_isBlocked;
  // The open area sits centred on a 7 by 6 board, so a side whose parity differs from the board's
  // grows by one to leave equal margins: width 4 opens 5, width 5 stays 5, height 3 opens 4.
  const int w = level4->boardWidth() + (7 - level4->boardWidth()) % 2,
            h = level4->boardHeight() + (6 - level4->boardHeight()) % 2;
  EXPECT_EQ(open, w * h);
}

TEST_F(Core, ABoardWithoutAGroupOfThreeIsReDealtAtOnce) {
  EmptyBoard();
  // Pairs of colours only: no group of three anywhere.
  Place(1, 1, 1, "ANT");
  Place(2, 1, 1, "BEE");
  Place(4, 1, 2, "COW");
  Place(5, 1, 2, "DOG");
  Place(1, 2, 3, "EEL");  // resting on ANT: nothing falls
  Place(1, 3, 3, "FOX");
  UseRow(Row(1, 1, 2, 1, 100));  // one colour: the re-deal makes every block red; a 2 s fuse
  // Opens a chain before the frame that re-deals, to show what becomes of it.
  _game->FindMatchedBlock("ANT");
  _log->Take();
  Frames(1);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Shuffle"}));
  EXPECT_TRUE(Debug::Contains("SoundPlay : 221, False"));
  for (const auto& b : _game->_listBlock) EXPECT_EQ(b->_color, BlockColor::Red);
  EXPECT_TRUE(_game->_listMatch.empty());
  EXPECT_TRUE(_game->_isSelected) << "the fuse goes on and only clears the flag";
  // 200 frames are about 3.3 s, well past the 2 s fuse. It burns out on an empty chain, so the
  // flag drops and nothing is scored.
  Frames(200);
  EXPECT_FALSE(_game->_isSelected);
  EXPECT_EQ(_game->_score, 0);
}

TEST_F(Core, RestartStartsAFreshGameAndTheOldBlocksStayUntilTheFill) {
  SkipCountdown();
  _game->_score = 40;
  _game->_gameTime = 100;
  _game->_gameTimeMax = 500;
  // A copy, since the game's own list changes; each Ref turns false once its block is destroyed.
  std::vector<Ref<WordBlock>> old = _game->_listBlock;
  _log->Take();
  _game->RestartGame();
  // The restart runs the new game's start first and announces itself last.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"TutorialStart", "Paused", "GameRestart"}));
  EXPECT_EQ(_game->_score, 0);
  EXPECT_FLOAT_EQ(_game->_gameTimeMax, 300 + _game->_curLevelInfo->bonusTime());
  EXPECT_GT(_board->_initTime, 0);
  Frames(30);
  for (const auto& b : old) EXPECT_TRUE(b) << "frozen on the board during the countdown";
  // The old blocks' words came from the list the restart dropped; deleting them is safe.
  SkipCountdown();
  Frames(1);
  for (const auto& b : old) EXPECT_FALSE(b);
  EXPECT_EQ(_game->_listBlock.size(), 20u);
}

TEST_F(Core, GoingToTheBackgroundPausesAndSavesARunningGameOnly) {
  SkipCountdown();
  Debug::Clear();
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  EXPECT_TRUE(_game->_isGamePause);
  EXPECT_EQ(EventNames().back(), "Paused");
  EXPECT_TRUE(Debug::Contains("Board Data is Saved"));
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Resume));
  EXPECT_TRUE(_game->_isGamePause) << "the game waits for the player to resume";
  // The clock is already past a limit of zero, so the first frame after unpausing ends the game.
  _game->_gameTimeMax = 0;
  _game->PauseGame(false);
  Frames(1);
  ASSERT_TRUE(_game->_isGameOver);
  // The save line from the first pause would otherwise still be found below.
  Debug::Clear();
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  _engine->NotifyQuit();
  EXPECT_FALSE(Debug::Contains("Board Data is Saved")) << "nothing to save after the game";
}

TEST_F(Core, ItemGaugeRate) {
  // The last number is the full gauge: 2 of 4 gives 0.5, and 9 of 4 is capped at 1. A full gauge
  // of 0 gives 0 rather than a division by zero.
  UseRow(Row(1, 3, 2, 1, 4));
  _game->_itemGauge = 2;
  EXPECT_FLOAT_EQ(_game->ItemGaugeRate(), 0.5f);
  _game->_itemGauge = 9;
  EXPECT_FLOAT_EQ(_game->ItemGaugeRate(), 1);
  UseRow(Row(1, 3, 2, 1, 0));
  EXPECT_FLOAT_EQ(_game->ItemGaugeRate(), 0);
}

}  // namespace
}  // namespace wf
