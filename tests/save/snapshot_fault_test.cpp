// The snapshot of a game that ends is cleared; when the disk refuses the clearing (full, or an
// I/O error) at any of its operations, the failure is reported as such, the clearing is tried
// again at the next chance to write, and a game whose end was recorded never comes back.
#include <sqlite3.h>

#include <filesystem>

#include "app/App.h"
#include "board/CellManager.h"
#include "core/GameManager.h"
#include "platform/SaveStore.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using test::FaultVfs;

const SaveSettings kBoard{"board.dat"};
const SaveSettings kRec{"rec.dat"};

class SnapshotClearing : public test::EngineTest {
 protected:
  void StartGameScreen() {
    RegisterGame();
    _engine->LoadSceneNow("Game");
    Frames(1);
    _game = GameManager::Instance();
    _board = CellManager::Instance();
  }
  // A game played a while and sent to the background (its snapshot written), then resumed and
  // played until its time runs out, with the disk failing from operation i_failAt on.
  // Answers whether any operation was made to fail.
  bool EndAGameWithTheDiskFailingAt(long i_failAt) {
    _engine.reset();
    SaveStore::CloseAll();
    fs::remove_all(_saveDir);
    NewRun();
    StartGameScreen();
    _board->_initTime = 0.001f;
    Frames(2);
    _game->_score = 21;
    _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
    EXPECT_TRUE(SaveStore::Load("saved", false, kBoard));
    _game->PauseGame(false);
    _game->_gameTimeMax = _game->_gameTime;
    Debug::Clear();
    FaultVfs::FailAt(i_failAt, SQLITE_FULL, true);
    Frames(1);
    EXPECT_TRUE(_game->_isGameOver);
    const bool hit = FaultVfs::Injected() > 0;
    FaultVfs::Reset();  // the disk has room again
    return hit;
  }
  bool StillSaved() {
    SaveStore::CloseAll();
    return SaveStore::Load("saved", false, kBoard);
  }
  bool RecordWritten() {
    SaveStore::CloseAll();
    return SaveStore::Load("count", std::int32_t{0}, kRec) == 1;
  }
  GameManager* _game = nullptr;
  CellManager* _board = nullptr;
};

TEST_F(SnapshotClearing, AFailedClearingIsReportedAndTriedAgainAtTheNextSave) {
  test::FaultVfsScope vfs;
  int failedClearings = 0;
  for (long n = 1; n < 400; ++n) {
    SCOPED_TRACE("the disk fails from operation " + std::to_string(n));
    const bool hit = EndAGameWithTheDiskFailingAt(n);
    const bool cleared = !StillSaved();
    EXPECT_EQ(Debug::Contains("Board Data is Deleted"), cleared) << "reported as done only when done";
    EXPECT_EQ(Debug::Contains("Board Data Delete Failed"), !cleared);
    if (!cleared) {
      ++failedClearings;
      _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));  // the next chance to write
      EXPECT_FALSE(StillSaved()) << "cleared at the next save opportunity";
    }
    if (!hit) break;
  }
  EXPECT_GT(failedClearings, 0) << "some failure point lies in the clearing itself";
}

TEST_F(SnapshotClearing, AGameWhoseEndWasRecordedIsNeverResumed) {
  test::FaultVfsScope vfs;
  int checked = 0;
  for (long n = 1; n < 400; ++n) {
    SCOPED_TRACE("the disk fails from operation " + std::to_string(n));
    const bool hit = EndAGameWithTheDiskFailingAt(n);
    // The app dies before any later chance to write; the next launch has the disk back.
    const bool stale = StillSaved() && RecordWritten();
    FaultVfs::FailAt(1, SQLITE_FULL, true);  // nothing the dying app does reaches the disk
    _engine.reset();
    FaultVfs::Reset();
    if (stale) {
      ++checked;
      SaveStore::CloseAll();
      Debug::Clear();
      NewRun(99);
      StartGameScreen();
      EXPECT_EQ(_game->_score, 0) << "a fresh game, not the one that ended";
      EXPECT_TRUE(Debug::Contains("Board Data is Stale"));
      EXPECT_FALSE(StillSaved()) << "cleared at start-up";
      _board->_initTime = 0.001f;
      Frames(1);
      EXPECT_EQ(_game->_listBlock.size(), 20u) << "a fresh fill";
    }
    if (!hit) break;
  }
  EXPECT_GT(checked, 0) << "some failure point records the end and leaves the snapshot";
}

}  // namespace
}  // namespace wf
