// The game's save files through the real store: headers, bests, volumes and records.
#include <filesystem>

#include "core/InitManager.h"
#include "platform/SaveStore.h"
#include "save/DataHeader.h"
#include "save/RecordData.h"
#include "save/SettingData.h"
#include "save/UserData.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// Checks what reaches the disk when save files are changed, first through SaveStore itself and
// then through the classes that keep the header, bests, volumes and records. Tests write through
// one object or store call, call Reopen where the answer must come from the file, and read back
// through a new object or a plain Load. The owners write only after a change, and a file is
// accepted only with its version key. Records builds on the same fixture to check order, ranks and
// dates.
class SaveFiles : public test::EngineTest {
 protected:
  // Asks the file system and not the store, so a value the store merely holds in memory does not
  // count.
  bool OnDisk(const std::string& name) const { return std::filesystem::exists(_saveDir / name); }
  SaveSettings File(const std::string& name) const { return SaveSettings{name}; }
  // A later run of the app: the files are read again from the disk.
  void Reopen() { SaveStore::CloseAll(); }
};

// Removing from a file that does not exist succeeds without creating it. Inside a transaction the
// removal lasts only if Commit is called; leaving the scope without it brings the key back.
TEST_F(SaveFiles, RemovingAKeyBelongsToItsTransactionAndMakesNoFile) {
  EXPECT_TRUE(SaveStore::Remove("count", File("board.dat")));
  EXPECT_FALSE(OnDisk("board.dat")) << "nothing to remove, nothing made";
  SaveStore::Save("count", std::int32_t{3}, File("board.dat"));
  {
    SaveStore::Transaction tx(File("board.dat"));
    SaveStore::Remove("count", File("board.dat"));
  }  // left without Commit
  // Closing the store first makes the check read what the disk holds after the rollback.
  Reopen();
  EXPECT_TRUE(SaveStore::KeyExists("count", File("board.dat")));
  {
    SaveStore::Transaction tx(File("board.dat"));
    SaveStore::Remove("count", File("board.dat"));
    EXPECT_TRUE(tx.Commit());
  }
  Reopen();
  EXPECT_FALSE(SaveStore::KeyExists("count", File("board.dat")));
}

TEST_F(SaveFiles, AFileSetAsideByItsOwnerIsGoneWithOneLine) {
  SaveStore::Save("volbgm", 0.5f, File("set.dat"));
  {
    SaveStore::Transaction tx(File("set.dat"));
    // Inside a transaction the call is refused with a log line and the file stays where it is.
    SaveStore::SetAside(File("set.dat"), "volbgm out of range");
    EXPECT_TRUE(Debug::Contains("Save File Set Aside Refused : set.dat : inside a transaction"));
  }
  EXPECT_TRUE(OnDisk("set.dat"));
  Debug::Clear();
  SaveStore::SetAside(File("set.dat"), "volbgm out of range");
  // Comparing the whole log, cleared just before, proves there is one line and no other.
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Save File Damaged : set.dat : volbgm out of range"});
  EXPECT_FALSE(OnDisk("set.dat"));
  EXPECT_TRUE(OnDisk("set.dat.damaged-1"));
  EXPECT_FALSE(SaveStore::FileExists(File("set.dat")));
  EXPECT_TRUE(SaveStore::Save("volbgm", 0.25f, File("set.dat"))) << "the next save starts clean";
  EXPECT_FLOAT_EQ(SaveStore::Load("volbgm", 1.0f, File("set.dat")), 0.25f);
}

TEST_F(SaveFiles, AFileWithoutItsVersionCountsAsAbsent) {
  SaveStore::Save("score", std::int32_t{50}, File("usr.dat"));
  UserData user;
  Debug::Clear();
  // The stored 50 must not reach Score: without fileVer, Load fails before taking any value.
  EXPECT_FALSE(user.Load());
  EXPECT_EQ(user.Score(), 0) << "no key is read";
  EXPECT_FALSE(Debug::Contains("Save File Exist : False")) << "the file is there: no line";
}

TEST_F(SaveFiles, AMissingFileIsReportedOnceAndKeepsTheVersion) {
  DataHeader header("usr.dat");
  Debug::Clear();
  EXPECT_FALSE(header.LoadHeader());
  EXPECT_FLOAT_EQ(header.FileVersion(), 0.1f);
  EXPECT_EQ(Debug::Recent(), (std::vector<std::string>{"Save File Exist : False"}));
  EXPECT_FALSE(OnDisk("usr.dat"));
  ASSERT_TRUE(header.SaveHeader());
  // Listing the entries shows that SaveHeader wrote the version key and nothing else.
  const auto entries = SaveStore::Entries(File("usr.dat"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "fileVer");
}

TEST_F(SaveFiles, AnotherVersionIsAdoptedAndWrittenBack) {
  SaveStore::Save("fileVer", 0.2f, File("set.dat"));
  SaveStore::Save("volbgm", 0.5f, File("set.dat"));
  Reopen();
  SettingData settings;
  ASSERT_TRUE(settings.Load());
  EXPECT_FLOAT_EQ(settings._header.FileVersion(), 0.2f);
  EXPECT_FLOAT_EQ(settings.VolumeBGM(), 0.5f);
  EXPECT_FLOAT_EQ(settings.VolumeSFX(), 1.0f) << "a missing key reads its default";
  // Save does nothing on unchanged settings, so a volume has to move before the adopted 0.2 can be
  // written back.
  settings.SetVolumeSFX(0.3f);
  ASSERT_TRUE(settings.Save());
  Reopen();
  EXPECT_FLOAT_EQ(SaveStore::Load("fileVer", 0.0f, File("set.dat")), 0.2f);
}

TEST_F(SaveFiles, AFreshInstallWritesNothingUntilSomethingChanges) {
  InitManager::Init();
  EXPECT_FLOAT_EQ(InitManager::GetSettingData()->VolumeBGM(), 1.0f);
  EXPECT_EQ(InitManager::GetUserData()->Score(), 0);
  EXPECT_EQ(InitManager::GetRecordData()->Count(), 0);
  EXPECT_FALSE(InitManager::GetSettingData()->Save());
  EXPECT_FALSE(InitManager::GetUserData()->Save());
  EXPECT_FALSE(InitManager::GetRecordData()->Save());
  // The directory may be absent or empty. The exists test comes first because is_empty throws on a
  // missing path.
  EXPECT_FALSE(std::filesystem::exists(_saveDir) && !std::filesystem::is_empty(_saveDir)) << "no file was made";
}

TEST_F(SaveFiles, BestsOnlyRiseAndAreWrittenWhenOneDid) {
  UserData user;
  user.SetScore(10);
  ASSERT_TRUE(user.Save());
  // A best must be beaten, not matched: 10 against 10 and 0 against 0 both leave the object clean,
  // so Save returns false.
  user.SetScore(10);
  user.SetCharCount(0);
  EXPECT_FALSE(user.IsDirty()) << "an equal value is no new best";
  EXPECT_FALSE(user.Save());
  user.SetScore(11);
  EXPECT_TRUE(user.IsDirty());
  // Beating the speed alone writes all three, the others unchanged.
  user.SetCharPerMin(42.5f);
  ASSERT_TRUE(user.Save());
  Reopen();
  UserData again;
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.Score(), 11);
  EXPECT_FLOAT_EQ(again.CharPerMin(), 42.5f);
  EXPECT_EQ(again.CharCount(), 0);
  // Reset: the fields written directly, then saved, even when they were 0 already.
  again._score = 0;
  again._charCount = 0;
  again._charPerMin = 0;
  // SetScore would ignore 0 after 11, and writing the fields directly marks nothing; without this
  // call Save would skip the write and the file would keep 11.
  again.SetDirty();
  ASSERT_TRUE(again.Save());
  Reopen();
  // The defaults of -1 tell a stored 0 from a missing key.
  EXPECT_EQ(SaveStore::Load("score", std::int32_t{-1}, File("usr.dat")), 0);
  EXPECT_FLOAT_EQ(SaveStore::Load("charPerMin", -1.0f, File("usr.dat")), 0);
}

TEST_F(SaveFiles, VolumesAreWrittenWhenTheyChangedEvenIfMovedBack) {
  SettingData settings;
  settings.SetVolumeBGM(1.0f);
  EXPECT_FALSE(settings.IsDirty());
  // The flag records that a change happened and is not a comparison with the file, so going 1.0,
  // 0.4, 1.0 still leaves something to save.
  settings.SetVolumeBGM(0.4f);
  settings.SetVolumeBGM(1.0f);
  EXPECT_TRUE(settings.IsDirty());
  ASSERT_TRUE(settings.Save());
  EXPECT_TRUE(OnDisk("set.dat"));
  EXPECT_FALSE(settings.Save()) << "clean after a save";
}

class Records : public SaveFiles {
 protected:
  void SetUp() override { SaveFiles::SetUp(); }
  // Reads through Get in index order, so the result is the ranking and not the order of play.
  std::vector<std::int32_t> Scores(const RecordData& r) const {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < r.Count(); ++i) out.push_back(r.Get(i)->_score);
    return out;
  }
};

TEST_F(Records, EveryGameOverAddsARankedRecordAndWritesTheFile) {
  RecordData records;
  records.AddNewData(30, 120, 90);
  EXPECT_TRUE(OnDisk("rec.dat"));
  EXPECT_EQ(SaveStore::Load("count", std::int32_t{0}, File("rec.dat")), 1);
  EXPECT_EQ(records.Get(0)->_rank, 1);
  EXPECT_FLOAT_EQ(records.Get(0)->_charPerMin, 80) << "120 characters in 90 s";
  // A game of zero seconds; with the lowest score it ends up at index 3, where its speed is
  // checked to be 0.
  records.AddNewData(10, 50, 0);
  records.AddNewData(99, 10, 60);
  records.AddNewData(30, 7, 60);
  EXPECT_EQ(Scores(records), (std::vector<std::int32_t>{99, 30, 30, 10}));
  for (std::int32_t i = 0; i < records.Count(); ++i) EXPECT_EQ(records.Get(i)->_rank, i + 1);
  EXPECT_FLOAT_EQ(records.Get(3)->_charPerMin, 0) << "no time played";
  // Valid indexes run from 0 to Count() - 1; with four records both -1 and 4 give null.
  EXPECT_EQ(records.Get(-1), nullptr);
  EXPECT_EQ(records.Get(4), nullptr);
  Reopen();
  RecordData again;
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(Scores(again), (std::vector<std::int32_t>{99, 30, 30, 10}));
  EXPECT_TRUE(Debug::Contains("RecordData : 4"));
  EXPECT_TRUE(Debug::Contains("Add Record : RecordItem"));
}

TEST_F(Records, TheDateIsTheLocalDayWithoutLeadingZeros) {
  for (const auto& [given, shown] : std::vector<std::pair<std::string, std::string>>{
           {"2025-12-31", "2025/12/31"}, {"2026-01-01", "2026/1/1"}, {"2024-03-07", "2024/3/7"}}) {
    // The third argument sets the day the run sees. 2026-01-01 must show as 2026/1/1, while 12 and
    // 31 keep both digits.
    NewRun(7, 1.0 / 60, given);
    RecordData records;
    records.AddNewData(1, 1, 1);
    EXPECT_EQ(records.Get(0)->_date, shown);
  }
}

TEST_F(Records, AHandWrittenFileIsSortedAndRanked) {
  // (A count other than the records the file holds damages it: see DamagedValues.)
  const SaveSettings f = File("rec.dat");
  SaveStore::Save("fileVer", 0.1f, f);
  SaveStore::Save("count", std::int32_t{3}, f);
  // Stored out of order on purpose: 40 sits at index 1 with date 2026/1/2, so finding that date at
  // rank 1 proves a record's fields move together when sorted.
  const std::int32_t scores[] = {5, 40, 12};
  for (int i = 0; i < 3; ++i) {
    SaveStore::Save("score_" + std::to_string(i), scores[i], f);
    SaveStore::Save("date_" + std::to_string(i), "2026/1/" + std::to_string(i + 1), f);
  }
  Reopen();
  RecordData records;
  ASSERT_TRUE(records.Load());
  EXPECT_EQ(Scores(records), (std::vector<std::int32_t>{40, 12, 5}));
  EXPECT_EQ(records.Get(0)->_rank, 1);
  EXPECT_EQ(records.Get(0)->_date, "2026/1/2");
  // No time_ keys were written; a missing entry does not count as damage, unlike a wrong count.
  EXPECT_EQ(records.Get(0)->_time, 0) << "a missing entry reads its default";
}

}  // namespace
}  // namespace wf
