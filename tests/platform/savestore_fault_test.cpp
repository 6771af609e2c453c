// The save store under disk faults and kills, through the fault VFS: a save hit by a full disk
// or an I/O error at any of its disk operations fails and leaves the file as it was, and the
// next save works; a save killed at any operation leaves the old state or the new, never a mix.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "tests/support/SaveFolderTest.h"
#include "tests/support/FaultVfs.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using test::FaultVfs;

const SaveSettings kRec{"rec.dat"};
using State = std::map<std::string, std::string>;  // key -> "type|quoted value", as on the disk

// The save under test, written the way the record list writes itself, in one Transaction.
// Version 1 holds 50 records and a key that version 2 leaves alone; version 2 holds 60 records.
bool SaveVersion(int i_version) {
  const int records = i_version == 1 ? 50 : 60;
  SaveStore::Transaction tx(kRec);
  SaveStore::Save("count", std::int32_t{records}, kRec);
  if (i_version == 1) SaveStore::Save("keep", "written by version 1 only", kRec);
  for (int i = 0; i < records; ++i) {
    const std::string n = std::to_string(i);
    SaveStore::Save("score_" + n, std::int32_t{i_version * 100000 + i}, kRec);
    SaveStore::Save("time_" + n, static_cast<float>(i_version) + static_cast<float>(i) * 0.25f, kRec);
    SaveStore::Save("date_" + n,
                    "v" + std::to_string(i_version) + " 2024/1/" + n + std::string(120, static_cast<char>('a' + i_version)),
                    kRec);
    SaveStore::Save("flag_" + n, (i + i_version) % 2 == 0, kRec);
  }
  return tx.Commit();
}

// What a file holds, read with SQLite directly; a missing or empty file holds nothing.
State RawState(const fs::path& i_file, bool i_check = true) {
  State s;
  std::error_code ec;
  if (!fs::exists(i_file, ec) || fs::file_size(i_file, ec) == 0) return s;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(i_file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << i_file;
    sqlite3_close(db);
    return s;
  }
  const auto query = [&](const char* sql, auto each) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db) << " reading " << i_file;
    } else {
      while (sqlite3_step(st) == SQLITE_ROW) each(st);
    }
    sqlite3_finalize(st);
  };
  const auto text = [](sqlite3_stmt* st, int c) {
    const auto* t = sqlite3_column_text(st, c);
    return std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
  };
  if (i_check) {
    std::vector<std::string> check;
    query("PRAGMA quick_check", [&](sqlite3_stmt* st) { check.push_back(text(st, 0)); });
    EXPECT_EQ(check, std::vector<std::string>{"ok"}) << i_file;
  }
  query("SELECT key, type, quote(value) FROM entries",
        [&](sqlite3_stmt* st) { s[text(st, 0)] = text(st, 1) + "|" + text(st, 2); });
  sqlite3_close(db);
  return s;
}

// A journal SQLite would play back into the file: one with content whose header is not zeroed
// (SQLite writes the header's first bytes only once the journal is complete and synced).
bool HotJournal(const fs::path& i_journal) {
  std::ifstream in(i_journal, std::ios::binary);
  char first = 0;
  return in.get(first) && first != 0;
}

enum class Start { NoFile, EmptyFile, PreviousSave };

class SaveStoreFaultTest : public test::SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    FaultVfs::Install();
  }
  void TearDown() override {
    FaultVfs::Uninstall();
    SaveFolderTest::TearDown();
  }

  fs::path File(const std::string& i_name) const { return _folder / i_name; }

  // Puts the folder in the starting state, without faults. The previous save is made in this
  // run, so its connection is open and the next write takes no backup.
  void Prepare(Start i_start) {
    FaultVfs::Reset();
    SaveStore::CloseAll();
    fs::remove_all(_folder);
    if (i_start == Start::EmptyFile) {
      fs::create_directories(_folder);
      std::ofstream(File("rec.dat"), std::ios::binary);
    }
    if (i_start == Start::PreviousSave) {
      ASSERT_TRUE(SaveVersion(1));
    }
  }

  // The state on the disk without disturbing the store: the file is copied with its journal,
  // and SQLite plays a hot journal back on the copy.
  State DiskState() {
    const fs::path copy = _dir / "copy";
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const char* name : {"rec.dat", "rec.dat-journal"})
      if (fs::exists(File(name))) fs::copy_file(File(name), copy / name);
    return RawState(copy / "rec.dat");
  }

  // The old and the new state from a starting state, made without faults.
  std::pair<State, State> References(Start i_start) {
    Prepare(i_start);
    State before = DiskState();
    EXPECT_TRUE(SaveVersion(2));
    State after = DiskState();
    EXPECT_EQ(before.size(), i_start == Start::PreviousSave ? 50u * 4 + 2 : 0u);
    EXPECT_EQ(after.size(), 60u * 4 + 1 + (i_start == Start::PreviousSave ? 1 : 0));
    return {before, after};
  }
};

const char* StartName(Start i_start) {
  switch (i_start) {
    case Start::NoFile: return "no file";
    case Start::EmptyFile: return "an empty file";
    case Start::PreviousSave: return "a previous save";
  }
  return "";
}

// ---------------------------------------------------------------------------------------------
// The shim itself, through one save.

TEST_F(SaveStoreFaultTest, TheShimCountsDiskOperationsAndReportsTheFaultOfEachKind) {
  Prepare(Start::PreviousSave);
  FaultVfs::Reset();
  ASSERT_TRUE(SaveStore::Save("count", std::int32_t{1}, kRec));
  // One page into the journal (with its header), the page itself, two syncs, the journal's delete.
  EXPECT_GE(FaultVfs::Count(), 5);
  EXPECT_EQ(FaultVfs::Injected(), 0);

  const std::pair<int, const char*> kinds[] = {{SQLITE_FULL, "database or disk is full"}, {SQLITE_IOERR_WRITE, "disk I/O error"}};
  for (const auto& [code, message] : kinds) {
    SCOPED_TRACE(message);
    Debug::Drain();
    FaultVfs::FailAt(1, code);
    EXPECT_FALSE(SaveStore::Save("count", std::int32_t{2}, kRec));
    EXPECT_EQ(FaultVfs::Injected(), 1);
    EXPECT_EQ(Debug::Drain(), std::vector<std::string>{std::string("Save Failed : rec.dat : ") + message});
    FaultVfs::Reset();
    EXPECT_EQ(SaveStore::Load("count", std::int32_t{0}, kRec), 1);
  }
  ASSERT_TRUE(SaveStore::Save("count", std::int32_t{3}, kRec));
  EXPECT_EQ(SaveStore::Load("count", std::int32_t{0}, kRec), 3);
}

// ---------------------------------------------------------------------------------------------
// A full disk or an I/O error at operation n, for every n the save reaches.

struct FaultCase {
  const char* label;
  Start start;
  int code;
  bool persistent;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

class SaveStoreFaults : public SaveStoreFaultTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SaveStoreFaults, ASaveHitByTheFaultFailsKeepsTheOldStateAndTheNextSaveWorks) {
  const FaultCase& c = GetParam();
  const auto [oldState, newState] = References(c.start);
  long points = 0;
  for (long n = 1;; ++n) {
    ASSERT_LT(n, 5000) << "the save never got past the fault";
    SCOPED_TRACE("fault at disk operation " + std::to_string(n));
    Prepare(c.start);
    Debug::Drain();
    FaultVfs::FailAt(n, c.code, c.persistent);
    const bool ok = SaveVersion(2);
    const long injected = FaultVfs::Injected();
    FaultVfs::Reset();
    std::vector<std::string> log = Debug::Drain();
    log.erase(std::remove(log.begin(), log.end(), "Save File Damaged : rec.dat"), log.end());  // the empty file
    if (injected == 0) {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(log.empty());
      EXPECT_EQ(DiskState(), newState);
      break;
    }
    ++points;
    EXPECT_FALSE(ok);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Save Failed : rec.dat : ", 0), 0u) << log[0];
    EXPECT_TRUE(DiskState() == oldState) << "the failed save changed the file";
    // The disk is well again: the very next save goes through, and stays in a later run.
    EXPECT_TRUE(SaveVersion(2));
    EXPECT_TRUE(DiskState() == newState);
    SaveStore::CloseAll();
    EXPECT_EQ(SaveStore::Entries(kRec).size(), newState.size());
    EXPECT_TRUE(Debug::Drain().empty());
  }
  EXPECT_GT(points, 5);
  RecordProperty("fault_points", static_cast<int>(points));
  std::cout << "[ faults   ] " << c.label << ": " << points << " fault points\n";
}

const FaultCase kFaultCases[] = {
    {"DiskFullOnceFromNoFile", Start::NoFile, SQLITE_FULL, false},
    {"DiskFullFromNoFileOn", Start::NoFile, SQLITE_FULL, true},
    {"IoErrorOnceFromNoFile", Start::NoFile, SQLITE_IOERR_WRITE, false},
    {"IoErrorFromNoFileOn", Start::NoFile, SQLITE_IOERR_WRITE, true},
    {"DiskFullOnceFromAnEmptyFile", Start::EmptyFile, SQLITE_FULL, false},
    {"IoErrorFromAnEmptyFileOn", Start::EmptyFile, SQLITE_IOERR_WRITE, true},
    {"DiskFullOnceOverAPreviousSave", Start::PreviousSave, SQLITE_FULL, false},
    {"DiskFullOverAPreviousSaveOn", Start::PreviousSave, SQLITE_FULL, true},
    {"IoErrorOnceOverAPreviousSave", Start::PreviousSave, SQLITE_IOERR_WRITE, false},
    {"IoErrorOverAPreviousSaveOn", Start::PreviousSave, SQLITE_IOERR_WRITE, true},
};

INSTANTIATE_TEST_SUITE_P(SaveStore, SaveStoreFaults, ::testing::ValuesIn(kFaultCases),
                         [](const auto& i) { return std::string(i.param.label); });

// ---------------------------------------------------------------------------------------------
// The process killed right before operation n, for every n the save reaches.

class SaveStoreKills : public SaveStoreFaultTest, public ::testing::WithParamInterface<Start> {};

TEST_P(SaveStoreKills, AKilledSaveLeavesTheOldStateOrTheNewNeverAMix) {
  const Start start = GetParam();
  const auto [oldState, newState] = References(start);
  long points = 0;
  for (long n = 1;; ++n) {
    ASSERT_LT(n, 5000) << "the save never ran to its end";
    SCOPED_TRACE("killed before disk operation " + std::to_string(n));
    Prepare(start);
    SaveStore::CloseAll();  // the child is a later run, and no connection may cross the fork
    const int status = test::RunKilledChild([n] {
      FaultVfs::KillAt(n);
      if (!SaveVersion(2)) _exit(3);
    });
    // The next run, with a store that opens the file afresh.
    Debug::Drain();
    const bool exists = SaveStore::FileExists(kRec);
    const std::size_t entries = SaveStore::Entries(kRec).size();
    SaveStore::CloseAll();
    EXPECT_TRUE(Debug::Drain().empty()) << "the next run found the file damaged or unreadable";
    EXPECT_FALSE(HotJournal(File("rec.dat-journal"))) << "the hot journal was not played back";
    const State disk = RawState(File("rec.dat"));
    EXPECT_EQ(entries, disk.size());
    if (status == 0) {
      EXPECT_TRUE(exists);
      EXPECT_TRUE(disk == newState) << "a save that returned did not last";
      break;
    }
    ASSERT_EQ(status, FaultVfs::kKilledExitCode);
    ++points;
    EXPECT_TRUE(disk == oldState || disk == newState) << "a mix of " << disk.size() << " entries";
    // A backup the killed run got to make is the old version, whole.
    if (fs::exists(File("rec.dat.bak"))) {
      EXPECT_TRUE(RawState(File("rec.dat.bak")) == oldState);
    }
  }
  EXPECT_GT(points, 5);
  RecordProperty("kill_points", static_cast<int>(points));
  std::cout << "[ kills    ] from " << StartName(start) << ": " << points << " kill points\n";
}

INSTANTIATE_TEST_SUITE_P(SaveStore, SaveStoreKills, ::testing::Values(Start::NoFile, Start::EmptyFile, Start::PreviousSave),
                         [](const auto& i) {
                           return std::string(i.param == Start::NoFile      ? "FromNoFile"
                                              : i.param == Start::EmptyFile ? "FromAnEmptyFile"
                                                                            : "OverAPreviousSave");
                         });

}  // namespace
}  // namespace wf
