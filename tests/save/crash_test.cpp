// A save killed at any disk operation, or meeting a full disk or an I/O error, leaves each save
// file whole: exactly the state before that save or the state after it, never a mix. Every kind
// of save the game makes (volumes, bests, a record, the board snapshot) is cut at operation
// n = 1, 2, … until it completes, from each starting state (no file, an empty file, an earlier
// save).
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>

#include "app/App.h"
#include "board/CellManager.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/SaveStore.h"
#include "save/BoardData.h"
#include "save/RecordData.h"
#include "save/SettingData.h"
#include "save/UserData.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/GameBoard.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using State = std::map<std::string, SaveStore::Value>;

// What is on disk before the save under test. The first two both count as holding no entries, but
// an empty file already exists when the store opens it.
enum class Start { NoFile, EmptyFile, EarlierSave };
const char* StartName(Start s) {
  return s == Start::NoFile ? "no file" : s == Start::EmptyFile ? "an empty file" : "an earlier save";
}

// One kind of save as a pair of steps on one file. The result of save becomes the child's exit
// code in the kill test, so it must be true only when the save went through.
struct SaveKind {
  const char* name;
  const char* file;
  std::function<void()> earlier;  // writes the earlier save
  std::function<bool()> save;     // the save under test, from the state on disk
};

class SaveCrash : public test::GameBoardTest {
 protected:
  void SetUp() override {
    GameBoardTest::SetUp();
    SkipCountdown();
    Frames(1);  // a full board for the snapshot
  }

  // The steps that load before saving change only some of the values. For the bests, the character
  // count of 10 must survive beside the new score of 50, so a save that dropped or mixed entries
  // shows up in the comparison.
  std::vector<SaveKind> Kinds() {
    return {
        {"volumes", "set.dat",
         [] {
           SettingData s;
           s.SetVolumeBGM(0.2f);
           s.SetVolumeSFX(0.3f);
           s.Save();
         },
         [] {
           SettingData s;
           s.Load();
           s.SetVolumeBGM(0.7f);
           s.SetVolumeSFX(0.4f);
           return s.Save();
         }},
        {"bests", "usr.dat",
         [] {
           UserData u;
           u.SetScore(5);
           u.SetCharCount(10);
           u.Save();
         },
         [] {
           UserData u;
           u.Load();
           u.SetScore(50);
           u.SetCharPerMin(33.5f);
           return u.Save();
         }},
        {"a record", "rec.dat",
         [] {
           RecordData r;
           for (int i = 0; i < 3; ++i) r.AddNewData(10 * i, 20, 30);
         },
         [] {
           RecordData r;
           r.Load();
           r.AddNewData(44, 100, 60);
           // Success is judged here by reading the stored count back and comparing it with the
           // count in memory.
           return SaveStore::Load("count", std::int32_t{0}, SaveSettings{"rec.dat"}) == r.Count();
         }},
        {"the board snapshot", "board.dat",
         [this] {
           // This kind works on the fixture's live game, so both steps set the score and time
           // themselves and do not rely on what an earlier round left behind.
           _game->_score = 1;
           _game->_gameTime = 3;
           _game->_boardData->Save();
         },
         [this] {
           _game->_score = 99;
           _game->_gameTime = 12.5f;
           return _game->_boardData->Save();
         }},
    };
  }

  // The save folder as the starting state has it (and nothing else in it).
  void Prepare(const SaveKind& kind, Start start) {
    // Stores are closed before their files are deleted, so that no open one goes on using a file
    // that is gone.
    SaveStore::CloseAll();
    fs::remove_all(_saveDir);
    fs::create_directories(_saveDir);
    if (start == Start::EmptyFile) std::ofstream(_saveDir / kind.file).flush();
    if (start == Start::EarlierSave) {
      kind.earlier();
      // The earlier save is closed before the other files are removed, so that the file under test
      // stands on its own.
      SaveStore::CloseAll();
      for (const auto& e : fs::directory_iterator(_saveDir))
        if (e.path().filename() != kind.file) fs::remove(e.path());
    }
    // Nothing stays open when the test forks or injects faults: an SQLite connection must not be
    // carried into a child process, and the save has to open the file itself.
    SaveStore::CloseAll();
  }

  // What the file holds, read the way a fresh run reads it; "damaged" when SQLite's own check fails.
  State Read(const std::string& file, bool& o_sound) {
    SaveStore::CloseAll();
    o_sound = true;
    const fs::path path = _saveDir / file;
    // A missing or empty file has nothing to check and counts as sound.
    if (fs::exists(path) && fs::file_size(path) > 0) {
      sqlite3* db = nullptr;
      // Opened for writing because SQLite may have to roll back a journal left by a killed save,
      // which it cannot do read-only. Without the create flag, the check never makes a file.
      if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        // The statement is null when preparing fails, as it can on a damaged file, so it is tested
        // before it is stepped.
        const bool ok = st && sqlite3_step(st) == SQLITE_ROW &&
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
        o_sound = ok;
      } else {
        o_sound = false;
      }
      // SQLite usually hands back a connection even when opening fails, so it is closed on both
      // paths.
      sqlite3_close(db);
    }
    State out;
    for (const auto& e : SaveStore::Entries(SaveSettings{file})) out[e.key] = e.value;
    SaveStore::CloseAll();
    return out;
  }

  // Counts how a departs from b, for failure messages only. With a = {x:1, y:2} and b = {x:1, z:3}
  // it gives 1 missing, 1 extra, 0 differ.
  static std::string Diff(const State& a, const State& b) {
    int missing = 0, extra = 0, differ = 0;
    for (const auto& [k, v] : b) {
      auto it = a.find(k);
      if (it == a.end()) ++missing;
      else if (it->second != v) ++differ;
    }
    for (const auto& [k, v] : a) extra += !b.count(k);
    return std::to_string(missing) + " missing, " + std::to_string(extra) + " extra, " + std::to_string(differ) + " differ";
  }
};

// For each kind and start, an uncut save first gives the expected new state. Then the save is
// repeated from the same start and killed at operation 1, 2, … until a child finishes by itself.
// After each cut the file must be sound and equal one of the two states.
TEST_F(SaveCrash, AKilledSaveLeavesTheOldOrTheNewFileAtEveryDiskOperation) {
  test::FaultVfsScope vfs;
  for (const SaveKind& kind : Kinds())
    for (Start start : {Start::NoFile, Start::EmptyFile, Start::EarlierSave}) {
      SCOPED_TRACE(std::string(kind.name) + " from " + StartName(start));
      bool sound = true;
      Prepare(kind, start);
      const State before = start == Start::EarlierSave ? Read(kind.file, sound) : State{};
      Prepare(kind, start);
      // The save runs in a child, as the killed ones do. _Exit skips destructors and exit
      // handlers, so no clean-up can finish what the save left undone. Code 3 means the save
      // reported failure.
      ASSERT_EQ(test::RunKilledChild([&] { std::_Exit(kind.save() ? 0 : 3); }), 0);
      const State after = Read(kind.file, sound);
      ASSERT_TRUE(sound);
      ASSERT_FALSE(after.empty());
      // If the two states were equal, the comparison below could not tell an old file from a new
      // one.
      ASSERT_NE(before, after);
      long n = 1;
      for (; n < 2000; ++n) {
        Prepare(kind, start);
        const int status = test::RunKilledChild([&] {
          // Set inside the child and after Prepare, so that only the operations of the save itself
          // are counted.
          test::FaultVfs::KillAt(n);
          std::_Exit(kind.save() ? 0 : 3);
        });
        const State now = Read(kind.file, sound);
        EXPECT_TRUE(sound) << "killed at operation " << n;
        EXPECT_TRUE(now == before || now == after) << "a torn save when killed at operation " << n;
        // The child ended normally, so operation n was never reached and each earlier one has been
        // tried.
        if (status == 0) break;
        ASSERT_EQ(status, test::FaultVfs::kKilledExitCode) << "at operation " << n;
      }
      std::cout << "[ kill points ] " << kind.name << " from " << StartName(start) << ": " << n - 1 << "\n";
      // At least one save was really cut; otherwise the loop would have proved nothing.
      EXPECT_GT(n, 1);
    }
}

// Runs in this process, because a failed operation returns to the caller instead of ending it.
// This also shows that the store can still save after an error.
TEST_F(SaveCrash, AFullDiskOrAnIoErrorFailsTheSaveKeepsTheFileWholeAndTheNextSaveSucceeds) {
  test::FaultVfsScope vfs;
  for (const SaveKind& kind : Kinds())
    for (int code : {SQLITE_FULL, SQLITE_IOERR_WRITE})
      for (bool persistent : {false, true}) {
        SCOPED_TRACE(std::string(kind.name) + (code == SQLITE_FULL ? ", full disk" : ", I/O error") +
                     (persistent ? ", persistently" : ", once"));
        bool sound = true;
        Prepare(kind, Start::EarlierSave);
        const State before = Read(kind.file, sound);
        Prepare(kind, Start::EarlierSave);
        ASSERT_TRUE(kind.save());
        const State after = Read(kind.file, sound);
        for (long n = 1; n < 2000; ++n) {
          Prepare(kind, Start::EarlierSave);
          test::FaultVfs::FailAt(n, code, persistent);
          const bool saved = kind.save();
          // Read before the reset, while the count of injected faults still belongs to this save.
          const bool hit = test::FaultVfs::Injected() > 0;
          // Faults end here, a persistent one too, so that reading the file and saving again meet
          // a working disk.
          test::FaultVfs::Reset();
          const State now = Read(kind.file, sound);
          EXPECT_TRUE(sound) << "failed at operation " << n;
          // The save finished before operation n, so nothing failed: it must report success and
          // hold the new state, and the sweep ends.
          if (!hit) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(now, after);
            break;
          }
          EXPECT_TRUE(now == before || now == after) << "a torn save after a failure at operation " << n << ": "
                                                     << Diff(now, before) << " vs the old, " << Diff(now, after) << " vs the new";
          // Only the old state demands a reported failure. When the new state is already on disk,
          // the result is left unchecked.
          if (now == before) {
            EXPECT_FALSE(saved) << "a failed save is not reported as done (operation " << n << ")";
            // The disk has room again: the next save goes through.
            EXPECT_TRUE(kind.save()) << "after a failure at operation " << n;
            EXPECT_EQ(Read(kind.file, sound), after);
          }
        }
      }
}

}  // namespace
}  // namespace wf
