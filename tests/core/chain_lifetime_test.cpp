// A chain belongs to the game it was built in: one still burning when the time runs out is not
// scored after the record, nor carried into the next game.
#include <nlohmann/json.hpp>

#include "app/script/GameCommands.h"
#include "core/InitManager.h"
#include "tests/core/game_fixture.h"

namespace wf {
namespace {

class ChainLifetime : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    EmptyBoard();
    UseRow(Row(1, 3, 30.0f, 2, 100));  // a long fuse: the chain is still burning at the end
    _log = FindObjectOfType<GameEventLog>();
    ASSERT_NE(_log, nullptr);
    Place(1, 1, 1, "ANT");
    Place(2, 1, 1, "BEE");
    Place(3, 1, 1, "COW");
    for (const char* w : {"ANT", "BEE", "COW"}) ASSERT_TRUE(_game->FindMatchedBlock(w));
    ASSERT_TRUE(_game->_isIgnition);
    _scoreAtEnd = _game->_score;
    // The time runs out with the chain on its fuse.
    _game->_gameTimeMax = _game->_gameTime;
    _log->Take();
    Frames(1);
    ASSERT_TRUE(_game->_isGameOver);
  }
  bool ScoreRaised() {
    for (const auto& e : _log->Take())
      if (e["name"] == "Score") return true;
    return false;
  }
  void ExpectNoChain() {
    EXPECT_TRUE(_game->_listMatch.empty());
    EXPECT_FALSE(_game->_isSelected);
    EXPECT_FALSE(_game->_isIgnition);
    EXPECT_FLOAT_EQ(_game->_ignitionTime, 0);
    EXPECT_EQ(_game->_selColor, BlockColor::None);
  }
  GameEventLog* _log = nullptr;
  std::int32_t _scoreAtEnd = 0;
};

TEST_F(ChainLifetime, EnterAfterTheGameIsOverScoresNothing) {
  const RecordData* records = InitManager::GetRecordData();
  ASSERT_EQ(records->Count(), 1);
  EXPECT_EQ(records->Get(0)->_score, _scoreAtEnd);
  ExpectNoChain();
  for (const auto& b : _game->_listBlock) EXPECT_FALSE(b->_isSelected || b->_isIgnition) << "the chain's look ends too";
  _game->FindMatchedBlock("");
  Frames(30);
  EXPECT_EQ(_game->_score, _scoreAtEnd) << "the score the result panel shows and the record holds";
  EXPECT_FALSE(ScoreRaised());
}

TEST_F(ChainLifetime, AnEmptySubmitInTheNextGamesCountdownScoresNothing) {
  _game->RestartGame();
  ExpectNoChain();
  ASSERT_GT(_board->_initTime, 0);
  _game->FindMatchedBlock("");
  EXPECT_EQ(_game->_score, 0);
  // Nor can the frozen blocks of the game before make a chain for the new game.
  for (const char* w : {"ANT", "BEE", "COW", ""}) _game->FindMatchedBlock(w);
  EXPECT_EQ(_game->_score, 0);
  EXPECT_TRUE(_game->_listMatch.empty());
  EXPECT_FALSE(ScoreRaised());
}

TEST_F(ChainLifetime, TheNextGamesFirstChainLightsEveryBlockAtThree) {
  _game->RestartGame();
  SkipCountdown();  // the first fill of the new game
  _board->_isEnable = false;
  _game->DeleteAllBlock();
  Frames(1);
  WordBlock* a = Place(1, 1, 2, "ANT");
  WordBlock* b = Place(2, 1, 2, "BEE");
  WordBlock* c = Place(3, 1, 2, "COW");
  for (const char* w : {"ANT", "BEE"}) ASSERT_TRUE(_game->FindMatchedBlock(w));
  EXPECT_FALSE(_game->_isIgnition);
  ASSERT_TRUE(_game->FindMatchedBlock("COW"));
  EXPECT_TRUE(a->_isIgnition);
  EXPECT_TRUE(b->_isIgnition);
  EXPECT_TRUE(c->_isIgnition);
}

}  // namespace
}  // namespace wf
