// Values read from data that the game cannot play with: level rows and sound rows outside their
// ranges are skipped with one line, a grid size beyond any board falls back to the default, and a
// configuration that failed to load is read again once per scene load, not every frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "board/CellManager.h"
#include "core/GameConfig.h"
#include "core/LevelInfo.h"
#include "platform/DataTableStore.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "sound/SoundData.h"
#include "tests/core/game_fixture.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

// Feeds single bad or borderline values into the row readers, the table store, the board's grid
// and the configuration, then checks what is refused, logged and kept. The row tests spoil one
// column of an otherwise good record, so a refusal can only come from that column. The table tests
// write a CSV to a temporary folder, point Resources at it for the load and put the old root back
// before checking the log. GridSize works on a ready board, while BrokenConfig runs scenes on its
// own copy of the test data and rewrites GameConfig.json between scene loads.
const char* const kLevelColumns[] = {"id",           "levelScore", "totalScore", "blockNum", "boardWidth", "boardHeight",
                                     "ignitionTime", "bonusTime",  "comboScore", "itemSeed", "itemGauge",  "openWord"};
// Paired by index with the columns above. Left unchanged this row is accepted, and the cases
// depend on its numbers: a totalScore of 8 fails because levelScore is 9, so the level would begin
// at -1.
const char* const kLevelValues[] = {"3", "9", "23", "4", "5", "4", "2.85", "3", "1", "3", "5.7", "wordlist_eng5"};

struct RangeCase {
  const char* column;
  std::string value;
  bool accepted;
};

TEST(LevelInfoRange, ValuesOutsideTheirRangeSkipTheRowNamingTheColumn) {
  // Where a limit matters the cases sit on both sides of it: blockNum 7 passes and 8 fails,
  // boardHeight 64 passes and 65 fails.
  const RangeCase cases[] = {
      {"id", "0", false},
      {"id", "-5", false},
      {"id", "1000", false},
      {"id", "1", true},
      {"levelScore", "-2147483648", false},  // totalScore - levelScore would overflow
      {"levelScore", "-1", false},
      {"levelScore", "0", true},
      {"totalScore", "8", false},  // below the level's span: the level would begin below 0
      {"totalScore", "2147483647", false},
      {"totalScore", "-2147483648", false},
      {"totalScore", "100000000", true},
      {"blockNum", "0", false},
      {"blockNum", "8", false},
      {"blockNum", "7", true},
      {"boardWidth", "0", false},
      {"boardWidth", "2147483647", false},
      {"boardHeight", "-1", false},
      {"boardHeight", "65", false},
      {"boardHeight", "64", true},
      {"ignitionTime", "0", false},
      {"ignitionTime", "-3", false},
      {"ignitionTime", "1e30", false},
      {"bonusTime", "-1", false},
      {"bonusTime", "0", true},
      {"comboScore", "-2147483648", false},
      {"comboScore", "2147483647", false},
      {"itemGauge", "-1", false},
      {"itemGauge", "0", true},  // every block an item
      {"itemGauge", "3e38", false},
      {"itemSeed", "-2147483648", true},  // read by nothing
      {"openWord", std::string(257, 'w'), false},
      {"openWord", "", true},
  };
  for (const RangeCase& c : cases) {
    // The value is cut to 20 characters because some cases hold hundreds.
    SCOPED_TRACE(std::string(c.column) + " = " + c.value.substr(0, 20));
    DataRecord r;
    // The column is compared as a std::string, since comparing two char pointers would compare
    // addresses and not text.
    for (std::size_t i = 0; i < std::size(kLevelColumns); ++i)
      r.Set(kLevelColumns[i], kLevelColumns[i] == std::string(c.column) ? c.value : kLevelValues[i]);
    LevelInfo info;
    std::string error;
    EXPECT_EQ(info.Read(r, error), c.accepted) << error;
    if (!c.accepted) {
      EXPECT_EQ(error, std::string("value out of range in column ") + c.column);
      // The id column is good in most refused cases, so 0 instead of 3 shows that nothing is
      // stored until the whole row has passed.
      EXPECT_EQ(info.id(), 0) << "a refused row changes nothing";
    }
  }
}

TEST(SoundDataRange, ChannelsAndTextsOutsideTheirRangeSkipTheRow) {
  const RangeCase cases[] = {
      {"maxChannel", "-1", false},
      {"maxChannel", "2147483647", false},
      {"maxChannel", "33", false},
      {"maxChannel", "32", true},
      {"maxChannel", "0", true},
      {"resPath", std::string(300, 's'), false},
      {"name", std::string(300, 'n'), false},
      {"volumeType", std::string(300, 'v'), false},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " = " + c.value.substr(0, 20));
    DataRecord r;
    r.Set("id", "100");
    r.Set("name", "SFX_BTN_CLICK");
    r.Set("maxChannel", "3");
    r.Set("volumeType", "SFX");
    r.Set("resPath", "Sounds/sfx_btn_click");
    // Has to follow the good values, because it replaces one of them.
    r.Set(c.column, c.value);
    SoundData row;
    std::string error;
    EXPECT_EQ(row.Read(r, error), c.accepted) << error;
    if (!c.accepted) {
      EXPECT_EQ(error, std::string("value out of range in column ") + c.column);
    }
  }
}

TEST(LevelTableRange, ARowOutOfRangeIsOneLineAndTheOthersLoad) {
  // The log is shared, so it is emptied first; the later comparison is with the whole log and an
  // old line would fail it.
  Debug::SetEcho(false);
  Debug::Clear();
  const fs::path old = Resources::Root();
  const fs::path dir = fs::path(::testing::TempDir()) / "wf_level_range";
  fs::create_directories(dir / "Tables");
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before LoadAll reads it.
  std::ofstream(dir / "Tables" / "LevelInfo.csv", std::ios::binary)
      << "id,levelScore,totalScore,blockNum,boardWidth,boardHeight,ignitionTime,bonusTime,comboScore,itemSeed,"
         "itemGauge,openWord\n"
         "1,6,6,3,5,4,3.0,0,1,1,6.0,\n"
         "2,-2147483648,14,3,5,4,2.95,3,1,2,5.8,\n"
         "3,9,23,4,5,4,2.85,3,1,3,5.7,\n";
  Resources::SetRoot(dir);
  DataTableStore store;
  store.AddTable<LevelInfo, Data_LevelInfo_Sheet>(LevelInfo::kTableResource);
  store.LoadAll();
  Resources::SetRoot(old);
  EXPECT_EQ(Debug::Drain(),
            std::vector<std::string>{"Table Row Skipped : Tables/LevelInfo line 3 : value out of range in column levelScore"});
  EXPECT_NE(store.GetRow<LevelInfo>(1), nullptr);
  EXPECT_EQ(store.GetRow<LevelInfo>(2), nullptr);
  EXPECT_NE(store.GetRow<LevelInfo>(3), nullptr);
  // With an error code a failed clean-up is ignored instead of throwing.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(TableSize, AHugeTableIsRefusedBeforeItIsRead) {
  Debug::SetEcho(false);
  Debug::Clear();
  const fs::path old = Resources::Root();
  const fs::path dir = fs::path(::testing::TempDir()) / "wf_table_size";
  fs::create_directories(dir / "Tables");
  {
    std::ofstream out(dir / "Tables" / "LevelInfo.csv", std::ios::binary);
    out << "id\n";
    // Together with the three bytes of the header line the file is kMaxTableBytes + 3 long, just
    // over the limit.
    out << std::string(DataTableStore::kMaxTableBytes, '1');
  }
  Resources::SetRoot(dir);
  DataTableStore store;
  store.AddTable<LevelInfo, Data_LevelInfo_Sheet>(LevelInfo::kTableResource);
  store.LoadAll();
  Resources::SetRoot(old);
  // The body would also be a bad row, with every column but id missing. A single line about the
  // size shows that no row was looked at.
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Table Too Large : Tables/LevelInfo"});
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// ---------------------------------------------------------------------------------------------
// The board's grid.

class GridSize : public test::GameTest {};

TEST_F(GridSize, ASizeBeyondAnyBoardIsOneLineAndTheDefaultGrid) {
  // A size is refused when either side is bad, even if the other is fine, as in 7 x 2147483647.
  // The case 64 x 1 is the widest that is still built as asked.
  const struct {
    int width, height;
    bool refused;
  } cases[] = {{5000, 1, true}, {7, 2147483647, true}, {-3, 6, true}, {0, 0, true}, {64, 1, false}, {7, 6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Debug::Clear();
    _board->CreateAllGrid(c.width, c.height);
    const std::string line = "CellManager : grid size out of range " + std::to_string(c.width) + " x " + std::to_string(c.height);
    EXPECT_EQ(Debug::Contains(line), c.refused);
    // After a refusal the board must have its own maximum size, so the expected cell count is
    // computed from that. This also keeps w * h small: the refused sizes are never multiplied.
    const int w = c.refused ? _board->_widthMax : c.width;
    const int h = c.refused ? _board->_heightMax : c.height;
    EXPECT_EQ(_board->_width, w);
    EXPECT_EQ(_board->_height, h);
    EXPECT_EQ(_board->_listCell.size(), static_cast<std::size_t>(w * h));
    // Each pass builds a full grid, so the cells of this one are destroyed and a frame is run
    // before the next size is tried. An entry without a live cell is passed over.
    for (const auto& cell : _board->_listCell)
      if (Cell* p = cell.Get()) p->gameObject()->Destroy();
    Frames(1);
  }
}

// ---------------------------------------------------------------------------------------------
// A configuration that does not load.

class BrokenConfig : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    _dir = fs::path(::testing::TempDir()) / ("wf_broken_config_" + std::to_string(::getpid()));
    // A folder left by an earlier run must go first, because fs::copy without an overwrite option
    // fails on files that already exist.
    fs::remove_all(_dir);
    fs::copy(WORDFUSE_TEST_DATA_DIR, _dir, fs::copy_options::recursive);
    // Set before the game is registered and before any scene loads, so that the run reads the copy
    // and not the shared test data.
    Resources::SetRoot(_dir);
    RegisterGame();
  }
  void TearDown() override {
    // The engine is taken down while its data folder still exists; only then is the root moved
    // back and the copy deleted.
    EngineTest::TearDown();
    Resources::SetRoot(WORDFUSE_TEST_DATA_DIR);
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  void WriteConfig(const std::string& i_text) {
    // Truncates the old file and closes the new one within the statement, so the next read sees
    // exactly this text.
    std::ofstream(_dir / "GameConfig.json", std::ios::binary | std::ios::trunc) << i_text;
  }
  fs::path _dir;
};

TEST_F(BrokenConfig, IsReadAgainOncePerSceneLoadNotEveryFrame) {
  WriteConfig(std::string(200, '[') + "{\"_initTime\": ");  // deeply nested and cut short
  _engine->LoadSceneNow("Game");
  test::SkipTutorial(*_engine);
  Frames(400);  // past the countdown: the board fills and its blocks fall and ask every frame
  // Hundreds of frames have asked for the configuration by now, yet there was one read and one log
  // line: the failure is remembered.
  EXPECT_EQ(GameConfig::LoadCount(), 1);
  EXPECT_EQ(test::CountLines(Debug::Recent(), "GameConfig Load Failed"), 1);

  _engine->LoadSceneNow("Game");
  Frames(30);
  EXPECT_EQ(GameConfig::LoadCount(), 2) << "one more try after the scene load";

  // Mending the file is not enough by itself; the scene loads that follow are what allow another
  // read.
  WriteConfig(R"({"_initTime": 2})");
  _engine->LoadSceneNow("Title");
  Frames(2);
  _engine->LoadSceneNow("Game");
  Frames(2);
  ASSERT_NE(GameConfig::Instance(), nullptr) << "the mended file is read at the next scene load";
  EXPECT_FLOAT_EQ(GameConfig::Instance()->initTime(), 2);
  // The count is taken here rather than written as a number, because only its standing still over
  // the next frames matters.
  const int loads = GameConfig::LoadCount();
  Frames(30);
  EXPECT_EQ(GameConfig::LoadCount(), loads) << "and then kept";
}

TEST_F(BrokenConfig, RowsBeyondAnyBoardDoNotHangTheRestacking) {
  // Unlike a broken file, this one parses. The bad values are dropped one by one and the
  // configuration still exists, with 6 rows, so restacking has a small bound to loop over.
  WriteConfig(R"({"_boradHeightMax": 2147483647, "_boradWidthMax": 2147483647})");
  _engine->LoadSceneNow("Game");
  test::SkipTutorial(*_engine);
  Frames(300);
  EXPECT_TRUE(Debug::Contains("GameConfig Bad Value : _boradHeightMax"));
  ASSERT_NE(GameConfig::Instance(), nullptr);
  EXPECT_EQ(GameConfig::Instance()->boradHeightMax(), 6);
  EXPECT_FALSE(GameManager::Instance()->_listBlock.empty()) << "the board filled";
}

}  // namespace
}  // namespace wf
