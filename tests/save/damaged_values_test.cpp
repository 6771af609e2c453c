// Values of the right type that no game writes (a NaN, an infinity, a level without a row, a
// negative score, a volume above full) make their file count as damaged: one log line naming the
// key, the file set aside, and the game starts from the defaults. Values at the ends of their
// ranges still load.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "app/App.h"
#include "board/CellManager.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/SaveStore.h"
#include "save/RecordData.h"
#include "save/SettingData.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

// Plays one short run to write four sound save files, overwrites a single key in one of them, and
// starts a second run to see how that file is received. The table test sends each case through
// WriteSoundFiles, Write and StartNextRun, then checks the log, the disk and the object that reads
// the file. SaveStore is closed between these steps, so the second run has to read from disk. The
// other two tests cover a negative record count and the speed formula.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Case {
  const char* file;
  const char* key;
  SaveStore::Value value;
  bool damaged;
};

std::string Describe(const Case& c) {
  std::string v = std::visit(
      [](const auto& x) {
        // std::to_string takes numbers only, so a string must leave by a branch chosen at compile
        // time; an ordinary if would not build.
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) return x;
        else return std::to_string(x);
      },
      c.value);
  return std::string(c.file) + " " + c.key + " = " + v;
}

// The value is saved under its own type, so only the range of that key can be wrong.
void Write(const Case& c) {
  const SaveSettings f{c.file};
  std::visit([&](const auto& x) { ASSERT_TRUE(SaveStore::Save(c.key, x, f)); }, c.value);
}

class DamagedValues : public test::EngineTest {
 protected:
  // One run that plays a while and saves all four files with sound values.
  void WriteSoundFiles() {
    RegisterGame();
    _engine->LoadSceneNow("Game");
    Frames(1);
    CellManager::Instance()->_initTime = 0.001f;
    Frames(2);
    // AddNewData writes rec.dat itself, while the next two owners need an explicit Save.
    InitManager::GetRecordData()->AddNewData(40, 120, 90);
    InitManager::GetUserData()->SetScore(40);
    InitManager::GetUserData()->SetCharPerMin(80);
    InitManager::GetUserData()->Save();
    // 0.5 differs from the default 1.0, so the change gets written and a later 1.0 shows that the
    // file was dropped.
    InitManager::GetSettingData()->SetVolumeBGM(0.5f);
    InitManager::GetSettingData()->Save();
    GameManager::Instance()->_score = 9;
    _engine->NotifyQuit();  // the snapshot
    _engine.reset();
    SaveStore::CloseAll();
  }
  // The next run, on the game screen.
  void StartNextRun() {
    // The damage line is counted later, so the log must hold this run's lines alone.
    Debug::Clear();
    NewRun(99);
    RegisterGame();
    _engine->LoadSceneNow("Game");
    Frames(1);
  }
  bool Aside(const char* i_file) const { return fs::exists(_saveDir / (std::string(i_file) + ".damaged-1")); }
};

TEST_F(DamagedValues, AValueOutsideItsRangeSetsTheFileAsideAndTheGameStartsFresh) {
  // Rows past a range stand beside rows at its end: wi_5 takes 3 but not 4, volbgm takes 1.0 but
  // not 1.5. NaN needs rows of its own, because a check such as x < 0 is false for it and would
  // let it through.
  const Case cases[] = {
      {"board.dat", "level", std::int32_t{0}, true},
      {"board.dat", "level", std::int32_t{-5}, true},
      {"board.dat", "level", std::int32_t{999}, true},
      {"board.dat", "level", std::int32_t{20}, false},
      {"board.dat", "time", kNaN, true},
      {"board.dat", "time", kInf, true},
      {"board.dat", "time", -1.0f, true},
      {"board.dat", "time", 5000.0f, true},  // past the limit
      {"board.dat", "timeMax", kNaN, true},
      {"board.dat", "timeMax", kInf, true},
      {"board.dat", "timeMax", 1e30f, true},
      {"board.dat", "score", std::int32_t{-1}, true},
      {"board.dat", "totalchar", std::int32_t{-7}, true},
      {"board.dat", "combosum", std::int32_t{-1}, true},
      {"board.dat", "itemgauge", kInf, true},
      {"board.dat", "itemgauge", kNaN, true},
      {"board.dat", "itemgauge", -0.5f, true},
      {"board.dat", "itemgauge", 0.0f, false},
      {"board.dat", "wc_3", std::int32_t{8}, true},
      {"board.dat", "wc_0", std::int32_t{-1}, true},
      {"board.dat", "wi_5", std::int32_t{4}, true},
      {"board.dat", "wi_5", std::int32_t{3}, false},
      {"usr.dat", "charCount", std::int32_t{-1}, true},
      {"usr.dat", "charPerMin", kNaN, true},
      {"usr.dat", "charPerMin", kInf, true},
      {"usr.dat", "score", std::int32_t{-100}, true},
      {"set.dat", "volbgm", 1.5f, true},
      {"set.dat", "volbgm", -0.1f, true},
      {"set.dat", "volsfx", kNaN, true},
      {"set.dat", "volsfx", 0.0f, false},
      {"set.dat", "volbgm", 1.0f, false},
      {"rec.dat", "time_0", kNaN, true},
      {"rec.dat", "time_0", kInf, true},
      {"rec.dat", "time_0", -2.0f, true},
      {"rec.dat", "score_0", std::int32_t{-1}, true},
      {"rec.dat", "charTotal_0", std::int32_t{-3}, true},
      {"rec.dat", "time_0", 0.0f, false},
      // The file holds one record: its count says so, or the file is damaged.
      {"rec.dat", "count", std::int32_t{-1}, true},
      {"rec.dat", "count", std::int32_t{2}, true},
      {"rec.dat", "count", std::int32_t{2000000000}, true},
      {"rec.dat", "count", std::int32_t{1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c));
    // A .damaged-1 left by the case before would make Aside true for a sound value.
    fs::remove_all(_saveDir);
    NewRun();
    WriteSoundFiles();
    Write(c);
    SaveStore::CloseAll();
    StartNextRun();
    const std::string line = std::string("Save File Damaged : ") + c.file + " : " + c.key + " out of range";
    const std::vector<std::string> log = Debug::Recent();
    EXPECT_EQ(std::count(log.begin(), log.end(), line), c.damaged ? 1 : 0);
    EXPECT_EQ(Aside(c.file), c.damaged);
    const std::string file = c.file;
    const GameManager* game = GameManager::Instance();
    if (file == "board.dat") {
      // One bad key costs the whole file: a NaN in time also loses the stored score of 9.
      EXPECT_EQ(game->_score, c.damaged ? 0 : 9) << "resumed only when sound";
      CellManager::Instance()->_initTime = 0.001f;
      Frames(1);
      EXPECT_FALSE(game->_listBlock.empty());
      EXPECT_TRUE(std::isfinite(game->RemainTime()));
      EXPECT_NE(game->_curLevelInfo, nullptr) << "a level with a row";
      if (game->_curLevelInfo) {
        // A timeMax of 1e30 that slipped through would be finite, so only this upper bound would
        // show it.
        EXPECT_LE(game->RemainTime(), 300 + game->_curLevelInfo->bonusTime() + 1);
      }
    } else if (file == "usr.dat") {
      EXPECT_EQ(InitManager::GetUserData()->Score(), c.damaged ? 0 : 40);
      EXPECT_FLOAT_EQ(InitManager::GetUserData()->CharPerMin(), c.damaged ? 0 : 80);
    } else if (file == "set.dat") {
      const SettingData* set = InitManager::GetSettingData();
      EXPECT_TRUE(set->VolumeBGM() >= 0 && set->VolumeBGM() <= 1);
      EXPECT_TRUE(set->VolumeSFX() >= 0 && set->VolumeSFX() <= 1);
      // Even when volsfx was the bad key, the stored 0.5 for volbgm goes with the file.
      if (c.damaged) {
        EXPECT_FLOAT_EQ(set->VolumeBGM(), 1.0f) << "the default";
      }
    } else {
      const RecordData* rec = InitManager::GetRecordData();
      EXPECT_EQ(rec->Count(), c.damaged ? 0 : 1);
      // The row with time_0 at 0.0 loads a record of 120 characters in no time, which must not
      // become an infinite speed.
      for (int i = 0; i < rec->Count(); ++i) EXPECT_TRUE(std::isfinite(rec->Get(i)->_charPerMin));
    }
    _engine.reset();
    SaveStore::CloseAll();
  }
}

TEST_F(DamagedValues, ARecordCountBelowZeroCostsNoLaterRecord) {
  const SaveSettings rec{"rec.dat"};
  // A file without its version counts as absent, so fileVer is needed for the count to be judged
  // at all.
  ASSERT_TRUE(SaveStore::Save("fileVer", 0.1f, rec));
  ASSERT_TRUE(SaveStore::Save("count", std::int32_t{-1}, rec));
  SaveStore::CloseAll();
  RecordData records;
  EXPECT_FALSE(records.Load());
  EXPECT_TRUE(Debug::Contains("Save File Damaged : rec.dat : count out of range"));
  EXPECT_TRUE(Aside("rec.dat"));
  // Added to the same object whose Load just failed: had it kept -1 and raised it by one, the new
  // file would claim 0 records.
  records.AddNewData(223, 500, 300);
  SaveStore::CloseAll();
  RecordData back;
  ASSERT_TRUE(back.Load());
  ASSERT_EQ(back.Count(), 1) << "the next game's record is kept";
  EXPECT_EQ(back.Get(0)->_score, 223);
  EXPECT_EQ(SaveStore::Load("count", std::int32_t{0}, rec), 1);
}

// Characters per minute: 120 * 60 / 90 = 80. A time of zero or NaN gives 0, and so does 1e-44,
// where 7200 / 1e-44 would overflow a float to infinity.
TEST_F(DamagedValues, ASpeedIsAlwaysANumber) {
  EXPECT_FLOAT_EQ(RecordItem::Speed(120, 90), 80);
  EXPECT_FLOAT_EQ(RecordItem::Speed(120, 0), 0);
  EXPECT_FLOAT_EQ(RecordItem::Speed(120, kNaN), 0);
  EXPECT_FLOAT_EQ(RecordItem::Speed(120, 1e-44f), 0) << "too short a time for a speed";
}

}  // namespace
}  // namespace wf
