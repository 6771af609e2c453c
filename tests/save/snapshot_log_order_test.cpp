// What the log says while a snapshot comes back follows the order the game resumes in: a value
// read after the level set-up is reported after it, a stored block is weighed as it is read.
#include <algorithm>
#include <functional>

#include "app/App.h"
#include "board/CellManager.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

class SnapshotLogOrder : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StartGameScreen();
  }
  void StartGameScreen() {
    RegisterGame();
    _engine->LoadSceneNow("Game");
    Frames(1);
    _game = GameManager::Instance();
    _board = CellManager::Instance();
  }
  // A game saved at the end of its countdown; the file is altered once the app has closed, and
  // the next run's log is kept from its very start.
  void SaveThenNextRun(const std::function<void(const SaveSettings&)>& i_alter) {
    EndCountdown();
    _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
    _engine->NotifyQuit();
    _engine.reset();
    const SaveSettings f{"board.dat"};
    SaveStore::Transaction tx(f);
    i_alter(f);
    ASSERT_TRUE(tx.Commit());
    NewRun(99);
    Debug::Clear();
    StartGameScreen();
  }
  void EndCountdown() {
    _board->_initTime = 0.001f;
    Frames(1);
  }
  // Where the lines that start with i_start and end with i_end stand, in order.
  static std::vector<long> Lines(const std::vector<std::string>& i_lines, const std::string& i_start,
                                 const std::string& i_end = "") {
    std::vector<long> at;
    for (std::size_t i = 0; i < i_lines.size(); ++i) {
      const std::string& l = i_lines[i];
      if (l.rfind(i_start, 0) == 0 && l.size() >= i_end.size() && l.compare(l.size() - i_end.size(), i_end.size(), i_end) == 0)
        at.push_back(static_cast<long>(i));
    }
    return at;
  }
  GameManager* _game = nullptr;
  CellManager* _board = nullptr;
};

TEST_F(SnapshotLogOrder, AValueReadAfterTheLevelSetUpIsReportedAfterIt) {
  // Level 4 opens a word list of its own when it is set up.
  SaveThenNextRun([](const SaveSettings& f) {
    SaveStore::Save("level", std::int32_t{4}, f);
    SaveStore::Save("time", std::string("late"), f);  // no number: the game goes on from 0
  });
  ASSERT_EQ(_game->_curLevel, 4);
  const std::vector<std::string> lines = Debug::Drain();
  // The base list, then the level's own; "time" is read when the stored game is weighed and
  // again once the level is set up.
  const std::vector<long> listOpened = Lines(lines, "wordlist : ");
  const std::vector<long> timeRead = Lines(lines, "Save Value Type Mismatch : ", " time");
  ASSERT_EQ(listOpened.size(), 2u);
  ASSERT_EQ(timeRead.size(), 2u);
  EXPECT_LT(timeRead[0], listOpened[1]);
  EXPECT_GT(timeRead[1], listOpened[1]);
}

TEST_F(SnapshotLogOrder, AStoredBlockIsWeighedBeforeTheNextIsRead) {
  SaveThenNextRun([](const SaveSettings& f) {
    SaveStore::Save("count", std::int32_t{2}, f);
    // 0: a stone cell at level 1; 1: a column that is no number.
    SaveStore::Save("wx_0", std::int32_t{0}, f);
    SaveStore::Save("wy_0", std::int32_t{0}, f);
    SaveStore::Save("wx_1", std::string("left"), f);
  });
  Debug::Clear();
  EndCountdown();
  const std::vector<std::string> lines = Debug::Drain();
  const std::vector<long> stone = Lines(lines, "Cell is Blocked");
  const std::vector<long> column = Lines(lines, "Save Value Type Mismatch : ", " wx_1");
  ASSERT_FALSE(stone.empty());
  ASSERT_EQ(column.size(), 1u);
  EXPECT_LT(stone[0], column[0]) << "entry 0 is weighed before entry 1 is read";
  EXPECT_EQ(Lines(lines, "Board Data is Loaded").size(), 1u);
}

}  // namespace
}  // namespace wf
