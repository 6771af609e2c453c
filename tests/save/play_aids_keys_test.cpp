// The keys the play aids added to the save files: a record's accuracy and input method, the
// chain marks switch, read as unknown (or on) from files written before them.
#include <string>

#include "core/InitManager.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "save/RecordData.h"
#include "save/SettingData.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// Checks the added keys from both sides: the raw entries through SaveStore, and what a fresh
// RecordData or SettingData makes of them. Reopen between the two makes the second read come from
// the disk.
class PlayAidKeys : public test::EngineTest {
 protected:
  static SaveSettings File(const std::string& name) { return SaveSettings{name}; }
  static void Reopen() { SaveStore::CloseAll(); }
};

TEST_F(PlayAidKeys, ARecordKeepsItsAccuracyAndInputMethodNextToItsOwnKeys) {
  RecordData records;
  records.AddNewData(40, 300, 300, 0.875f, InputMethod::Keyboard);
  records.AddNewData(20, 100, 300, 2.0f, InputMethod::Screen);  // no accuracy a game gives: unknown
  Reopen();                                                     // each new record is written at once
  // The fallbacks, -5 here and empty text below, differ from the expected values, so a key that
  // was never written fails the check. The input method is stored as a word, not as the number of
  // its enum value.
  EXPECT_FLOAT_EQ(SaveStore::Load("accuracy_0", -5.0f, File("rec.dat")), 0.875f);
  EXPECT_EQ(SaveStore::LoadString("input_0", "", File("rec.dat")), "keyboard");
  EXPECT_EQ(SaveStore::LoadString("input_1", "", File("rec.dat")), "screen");
  RecordData back;
  ASSERT_TRUE(back.Load());
  ASSERT_EQ(back.Count(), 2);
  EXPECT_FLOAT_EQ(back.Get(0)->_accuracy, 0.875f);
  EXPECT_EQ(back.Get(0)->_inputMethod, InputMethod::Keyboard);
  // An unknown accuracy is held as a negative number; the 2.0 passed in above ends up as one.
  EXPECT_LT(back.Get(1)->_accuracy, 0);
  EXPECT_EQ(back.Get(1)->_inputMethod, InputMethod::Screen);
}

TEST_F(PlayAidKeys, RecordsFromBeforeTheKeysReadAsUnknownAndBadValuesAsUnknownWithALine) {
  const SaveSettings rec = File("rec.dat");
  SaveStore::Save("fileVer", 0.1f, rec);
  SaveStore::Save("count", std::int32_t{2}, rec);
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i);
    // Gives 20 and then 10, already in rank order, so record i is still at index i after the load.
    SaveStore::Save("score_" + n, std::int32_t{10 * (2 - i)}, rec);
    SaveStore::Save("charTotal_" + n, std::int32_t{50}, rec);
    SaveStore::Save("time_" + n, 300.0f, rec);
    SaveStore::Save("date_" + n, "2026/1/1", rec);
  }
  // Only record 1 gets bad values; record 0 lacks both keys. Unlike a score or time out of range,
  // these do not cost the file: the records load and just the two fields read as unknown.
  SaveStore::Save("accuracy_1", 7.5f, rec);
  SaveStore::Save("input_1", "telepathy", rec);
  Reopen();
  Debug::Clear();
  RecordData records;
  ASSERT_TRUE(records.Load());
  ASSERT_EQ(records.Count(), 2) << "the records themselves stand";
  for (int i = 0; i < 2; ++i) {
    EXPECT_LT(records.Get(i)->_accuracy, 0) << i;
    EXPECT_EQ(records.Get(i)->_inputMethod, InputMethod::Unknown) << i;
  }
  EXPECT_TRUE(Debug::Contains("RecordData : accuracy_1 out of range, read as unknown"));
  int lines = 0;
  // Each comparison adds 0 or 1. Searching for the prefix without an index means that a line about
  // accuracy_0 would raise the count to 2.
  for (const std::string& line : Debug::Recent()) lines += line.find("accuracy_") != std::string::npos;
  EXPECT_EQ(lines, 1) << "a record without the key is no fault";
}

TEST_F(PlayAidKeys, TheChainMarksSwitchIsOnUnlessTurnedOffAndIsWrittenOnlyWhenChanged) {
  const SaveSettings set = File("set.dat");
  SaveStore::Save("fileVer", 0.1f, set);
  SaveStore::Save("volbgm", 0.5f, set);
  SaveStore::Save("volsfx", 0.5f, set);
  Reopen();
  SettingData settings;
  ASSERT_TRUE(settings.Load());
  EXPECT_TRUE(settings.ChainMarks()) << "a file from before the switch";
  // The switch is already on by default, so this is no change and the settings stay clean; only
  // turning it off gives Save something to write.
  settings.SetChainMarks(true);
  EXPECT_FALSE(settings.IsDirty());
  settings.SetChainMarks(false);
  ASSERT_TRUE(settings.Save());
  Reopen();
  SettingData back;
  ASSERT_TRUE(back.Load());
  EXPECT_FALSE(back.ChainMarks());
  // Saving the switch must not disturb the volume that was loaded from the older file.
  EXPECT_FLOAT_EQ(back.VolumeBGM(), 0.5f);
}

}  // namespace
}  // namespace wf
