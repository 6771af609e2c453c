// The records file at a game over: only the new record is written, after those the file holds;
// a load ranks them, a failed write keeps the record for the next one.
#include <string>

#include <sqlite3.h>

#include "platform/SaveStore.h"
#include "save/RecordData.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

class RecordsAppend : public test::EngineTest {
 protected:
  static SaveSettings Rec() { return SaveSettings{"rec.dat"}; }
  static void Reopen() { SaveStore::CloseAll(); }
};

TEST_F(RecordsAppend, AGameOverWritesItsRecordAloneAndALoadRanksThemAll) {
  {
    RecordData records;
    records.AddNewData(30, 100, 300);
    records.AddNewData(10, 100, 300);
    records.AddNewData(20, 100, 300);
  }
  Reopen();
  EXPECT_EQ(SaveStore::Load("count", 0, Rec()), 3);
  EXPECT_EQ(SaveStore::Load("score_2", 0, Rec()), 20) << "the file keeps the order they were played in";
  RecordData records;
  ASSERT_TRUE(records.Load());
  // A mark on the first stored record, behind the loaded list's back, shows whether a later save
  // writes it again.
  SaveStore::Save("date_0", "2001/1/1", Rec());
  records.AddNewData(40, 100, 300);
  Reopen();
  EXPECT_EQ(SaveStore::LoadString("date_0", "", Rec()), "2001/1/1") << "the old records were not written again";
  EXPECT_EQ(SaveStore::Load("score_3", 0, Rec()), 40);
  EXPECT_EQ(SaveStore::Load("count", 0, Rec()), 4);

  RecordData back;
  ASSERT_TRUE(back.Load());
  ASSERT_EQ(back.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back.Get(i)->_score, 40 - 10 * i) << i;
    EXPECT_EQ(back.Get(i)->_rank, i + 1);
  }
}

TEST_F(RecordsAppend, EqualScoresKeepThePlayOrderInMemoryAndAfterALoad) {
  RecordData records;
  records.AddNewData(10, 1, 300);
  records.AddNewData(10, 2, 300);
  records.AddNewData(10, 3, 300);
  Reopen();
  RecordData back;
  ASSERT_TRUE(back.Load());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(records.Get(i)->_charTotal, i + 1);
    EXPECT_EQ(back.Get(i)->_charTotal, i + 1);
  }
}

TEST_F(RecordsAppend, ARecordTheDiskRefusedIsWrittenWithTheNextOne) {
  RecordData records;
  records.AddNewData(10, 1, 300);
  {
    test::FaultVfsScope faults;
    test::FaultVfs::FailAt(1, SQLITE_FULL, true);
    records.AddNewData(20, 2, 300);
  }
  Reopen();
  records.AddNewData(30, 3, 300);
  Reopen();
  RecordData back;
  ASSERT_TRUE(back.Load());
  ASSERT_EQ(back.Count(), 3) << "nothing lost";
  EXPECT_EQ(back.Get(1)->_score, 20);
}

}  // namespace
}  // namespace wf
