// What a board snapshot holds besides its game values: typing counts that no game can reach (they
// contradict each other, or cannot be read) are dropped with one line and leave the game's
// accuracy unknown to its end; a records count that cannot be read is taken as none; and a
// snapshot that writes no blocks leaves none of an older file's behind.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "board/CellManager.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/SaveStore.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

const SaveSettings kBoard{"board.dat"};

class SnapshotValues : public test::EngineTest {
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
  // The app closes; i_between edits the files; the next run opens the game screen on them.
  void NextRun(const std::function<void()>& i_between = {}) {
    _engine->NotifyQuit();
    _engine.reset();
    SaveStore::CloseAll();
    if (i_between) i_between();
    SaveStore::CloseAll();
    Debug::Clear();
    NewRun(99);
    StartGameScreen();
  }
  void EndCountdown() {
    _game->PauseGame(false);
    _board->_initTime = 0.001f;
    Frames(1);
  }
  // i_letters letters typed as one word the board took.
  void TypeAccepted(int i_letters) {
    for (int i = 0; i < i_letters; ++i) _game->_typingStats.OnLetter('A', InputSource::Keyboard, i, i == 0);
    _game->_typingStats.OnSubmit(static_cast<std::size_t>(i_letters), true, InputSource::Keyboard, i_letters);
  }
  static int TypingLines() {
    int n = 0;
    for (const std::string& line : Debug::Recent()) n += line.find("yping counts") != std::string::npos;
    return n;
  }
  static bool Saved() { return SaveStore::Load("saved", false, kBoard); }
  GameManager* _game = nullptr;
  CellManager* _board = nullptr;
};

struct TypingCase {
  const char* what;
  std::function<void()> write;  // onto a snapshot of 10 letters typed, 8 accepted, 1 miss, 2 Backspaces
  bool lost;
};

void WriteCounts(std::int32_t i_typed, std::int32_t i_accepted, std::int32_t i_misses, std::int32_t i_backs) {
  SaveStore::Save("typedchar", i_typed, kBoard);
  SaveStore::Save("acceptchar", i_accepted, kBoard);
  SaveStore::Save("misscount", i_misses, kBoard);
  SaveStore::Save("backcount", i_backs, kBoard);
}

TEST_F(SnapshotValues, TypingCountsNoGameReachesLeaveTheGamesAccuracyUnknownToItsEnd) {
  const TypingCase cases[] = {
      {"sound counts", [] {}, false},
      {"a snapshot from before the counts were kept",
       [] {
         for (const char* key :
              {"typedchar", "acceptchar", "misscount", "backcount", "misstime", "inputs", "lettertime", "typinglost"})
           SaveStore::Remove(key, kBoard);
       },
       false},
      {"no letters typed but 1102 accepted",
       [] {
         SaveStore::Remove("typedchar", kBoard);
         SaveStore::Save("acceptchar", std::int32_t{1102}, kBoard);
       },
       true},
      {"letters typed unreadable", [] { SaveStore::Save("typedchar", "ten", kBoard); }, true},
      {"5000 accepted of 10 typed", [] { WriteCounts(10, 5000, 0, 0); }, true},
      {"more misses than letters not accepted", [] { WriteCounts(10, 8, 3, 0); }, true},
      {"more Backspaces than letters typed", [] { WriteCounts(10, 5, 1, 11); }, true},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.what);
    EndCountdown();
    _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
    NextRun([&] {
      WriteCounts(10, 8, 1, 2);
      c.write();
    });
    EXPECT_EQ(TypingLines(), c.lost ? 1 : 0);
    const TypingStats& typing = _game->_typingStats;
    if (c.lost) {
      EXPECT_EQ(typing.LettersTyped(), 0) << "counted again from zero";
      EXPECT_EQ(typing.LettersAccepted(), 0);
    }
    EndCountdown();
    TypeAccepted(5);
    if (c.lost) {
      EXPECT_LT(typing.Accuracy(), 0) << "typed on, still unknown";
    }
    // Kept so across a snapshot of its own.
    _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
    NextRun();
    EXPECT_EQ(TypingLines(), 0) << "the stored state is no fault";
    EndCountdown();
    TypeAccepted(5);
    const float accuracy = _game->_typingStats.Accuracy();
    if (c.lost) {
      EXPECT_LT(accuracy, 0);
    } else {
      EXPECT_GT(accuracy, 0);
    }
    // The record of the game: unknown where the counts were lost.
    _game->_gameTimeMax = _game->_gameTime;
    Frames(1);
    ASSERT_TRUE(_game->_isGameOver);
    const RecordData* records = InitManager::GetRecordData();
    ASSERT_GE(records->Count(), 1);
    const float stored = SaveStore::Load("accuracy_" + std::to_string(records->Count() - 1), -5.0f, SaveSettings{"rec.dat"});
    if (c.lost) {
      EXPECT_EQ(stored, -1.0f);
    } else {
      EXPECT_FLOAT_EQ(stored, accuracy);
    }
    NextRun();  // a fresh game for the next case
  }
}

// How a stored "records" value reads: a number of records below the records there are means the
// game has ended since (its snapshot is stale); anything that is no number says nothing.
struct RecordsCase {
  const char* what;
  std::function<void()> write;
  bool resumed;
};

TEST_F(SnapshotValues, AnUnreadableRecordsCountIsTakenAsNone) {
  const auto noValue = [this] {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((_saveDir / "board.dat").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE entries SET value = NULL WHERE key = 'records'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  const RecordsCase cases[] = {
      {"as written", [] {}, true},
      {"missing", [] { SaveStore::Remove("records", kBoard); }, true},
      {"a text", [] { SaveStore::Save("records", "one", kBoard); }, true},
      {"a float", [] { SaveStore::Save("records", 1.0f, kBoard); }, true},
      {"no value", noValue, true},
      {"fewer records than there are", [] { SaveStore::Save("records", std::int32_t{0}, kBoard); }, false},
  };
  // One finished game: the snapshots below are taken with one record stored.
  InitManager::GetRecordData()->AddNewData(5, 10, 60);
  for (const RecordsCase& c : cases) {
    SCOPED_TRACE(c.what);
    EndCountdown();
    _game->_totalChar = 77;
    _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
    NextRun(c.write);
    EXPECT_EQ(_game->_totalChar, c.resumed ? 77 : 0);
    EXPECT_EQ(Saved(), c.resumed) << "a stale snapshot is cleared";
    NextRun();  // the next case starts from a game of its own
  }
}

TEST_F(SnapshotValues, ANewGamesCountdownSnapshotLeavesNoBlockOfAnOlderFile) {
  // A file of an earlier version: its snapshot used, its 42 blocks (level 12's colours) kept.
  NextRun([] {
    SaveStore::Transaction tx(kBoard);
    SaveStore::Save("fileVer", 0.1f, kBoard);
    SaveStore::Save("saved", false, kBoard);
    SaveStore::Save("count", std::int32_t{42}, kBoard);
    for (int i = 0; i < 42; ++i) {
      const std::string n = std::to_string(i);
      SaveStore::Save("wx_" + n, std::int32_t{i % 7}, kBoard);
      SaveStore::Save("wy_" + n, std::int32_t{i / 7}, kBoard);
      SaveStore::Save("wc_" + n, std::int32_t{7}, kBoard);
      SaveStore::Save("wi_" + n, std::int32_t{0}, kBoard);
      SaveStore::Save("ws_" + n, "", kBoard);
    }
    ASSERT_TRUE(tx.Commit());
  });
  ASSERT_GT(_board->_initTime, 0) << "a new game in its countdown";
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  ASSERT_TRUE(Saved());
  for (const auto& e : SaveStore::Entries(kBoard))
    EXPECT_TRUE(e.key != "count" && e.key.find('_') == std::string::npos) << e.key << " left in the same save";
  NextRun();
  EXPECT_EQ(_game->_curLevel, 1);
  EndCountdown();
  const int colours = _game->_curLevelInfo->blockNum();
  ASSERT_FALSE(_game->_listBlock.empty());
  for (const auto& ref : _game->_listBlock)
    if (const WordBlock* b = ref.Get()) {
      EXPECT_LE(static_cast<int>(b->_color), colours) << "a colour level 1 does not have";
    }
}

}  // namespace
}  // namespace wf
