// The level rows, the game configuration, and the shipped level table, configuration and word
// lists as the game loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "core/LevelInfo.h"
#include "platform/DataTableStore.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

// Checks the level rows and GameConfig on made-up input first, then the shipped table,
// configuration and word lists against the rules the game relies on. DataFolder moves the
// Resources root, either to the shipped data or to a temporary folder filled through Write, and
// puts it back at the end. ShippedData builds on it: its SetUp loads the table and the
// configuration, and its tests only look at the results. Log lines are checked by draining Debug,
// so whatever came before a measured step has to be drained or cleared first.
constexpr int kBoardWidthMax = 7;
constexpr int kBoardHeightMax = 6;
// 42 cells. A word list must hold more words than this, so that a full board can show a different
// word on each block.
constexpr std::size_t kLargestBoardCells = kBoardWidthMax * kBoardHeightMax;

// A run of its own with the data folder pointed somewhere; the previous folder is put back.
class DataFolder : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Remembered before a test moves the root, so TearDown can restore it.
    _oldRoot = Resources::Root();
  }
  void TearDown() override {
    // The engine goes first, while the folder it may have read from is still in place.
    EngineTest::TearDown();
    Resources::SetRoot(_oldRoot);
    // _dir is set only by UseTempData. Tests on the shipped data leave it empty and have nothing
    // to delete.
    if (!_dir.empty()) {
      std::error_code ec;
      fs::remove_all(_dir, ec);
    }
  }
  void UseShippedData() { Resources::SetRoot(WORDFUSE_TEST_DATA_DIR); }
  void UseTempData() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name make the folder unique, for example
    // wf_core_DataFolder_ConfigIsReadOnceAndKept, so tests do not see each other's files.
    _dir = fs::path(::testing::TempDir()) / (std::string("wf_core_") + info->test_suite_name() + "_" + info->name());
    // A run that was broken off may have left files here, and a test that expects a missing file
    // would find them.
    fs::remove_all(_dir);
    fs::create_directories(_dir / "Tables");
    Resources::SetRoot(_dir);
  }
  void Write(const std::string& i_file, const std::string& i_text) {
    // The path is relative to _dir, so UseTempData must have been called. Binary mode keeps "\r\n"
    // as the test wrote it, and truncating lets a test replace a file it wrote earlier.
    std::ofstream out(_dir / i_file, std::ios::binary | std::ios::trunc);
    out << i_text;
  }

  fs::path _oldRoot;
  fs::path _dir;
};

// ---------------------------------------------------------------------------------------------
// LevelInfo rows.

const char* const kLevelColumns[] = {"id",           "levelScore", "totalScore", "blockNum", "boardWidth", "boardHeight",
                                     "ignitionTime", "bonusTime",  "comboScore", "itemSeed", "itemGauge",  "openWord"};
// No two values are alike, so a column read into the wrong field shows up. They also pass the
// range checks: levelScore 12 is not above totalScore 13, for instance.
const char* const kLevelValues[] = {"11", "12", "13", "4", "5", "3", "1.25", "2.5", "9", "10", "0.75", "wordlist_eng5"};

// Builds a fresh record on each call, so a test can spoil one column without affecting the next.
DataRecord FullLevelRecord() {
  DataRecord r;
  for (std::size_t i = 0; i < std::size(kLevelColumns); ++i) r.Set(kLevelColumns[i], kLevelValues[i]);
  return r;
}

TEST(LevelInfoRow, EachColumnLandsInItsOwnField) {
  LevelInfo info;
  std::string error;
  ASSERT_TRUE(info.Read(FullLevelRecord(), error)) << error;
  EXPECT_EQ(info.id(), 11);
  EXPECT_EQ(info.levelScore(), 12);
  EXPECT_EQ(info.totalScore(), 13);
  EXPECT_EQ(info.blockNum(), 4);
  EXPECT_EQ(info.boardWidth(), 5);
  EXPECT_EQ(info.boardHeight(), 3);
  EXPECT_FLOAT_EQ(info.ignitionTime(), 1.25f);
  EXPECT_FLOAT_EQ(info.bonusTime(), 2.5f);
  EXPECT_EQ(info.comboScore(), 9);
  EXPECT_EQ(info.itemSeed(), 10);
  EXPECT_FLOAT_EQ(info.itemGauge(), 0.75f);
  EXPECT_EQ(info.openWord(), "wordlist_eng5");
  // The table finds rows by Key, which has to be the id column.
  EXPECT_EQ(info.Key(), 11);
}

TEST(LevelInfoRow, MissingOrBadColumnIsNamedAndLeavesTheRowAlone) {
  // Differs from the record's values in the fields checked below, so a partly stored row would be
  // noticed: id would turn from 1 into 11.
  const LevelInfo before(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, "keep");
  for (const char* column : kLevelColumns) {
    SCOPED_TRACE(column);
    {
      DataRecord r;
      // Leaves out just the column under test, so the error can name no other.
      for (std::size_t i = 0; i < std::size(kLevelColumns); ++i)
        if (std::string(kLevelColumns[i]) != column) r.Set(kLevelColumns[i], kLevelValues[i]);
      // A fresh copy for each attempt, so a change made by one cannot hide in the next.
      LevelInfo info = before;
      std::string error;
      EXPECT_FALSE(info.Read(r, error));
      EXPECT_EQ(error, std::string("missing column ") + column);
      // The first and last fields stand for the whole row. When openWord alone is missing, id
      // still stays 1 although its own column was good.
      EXPECT_EQ(info.id(), 1);
      EXPECT_EQ(info.openWord(), "keep");
    }
    if (std::string(column) != "openWord") {  // any text is a word list name
      DataRecord r = FullLevelRecord();
      // Not a number for the integer columns nor for the float ones, so one text serves them all.
      r.Set(column, "x1");
      LevelInfo info = before;
      std::string error;
      EXPECT_FALSE(info.Read(r, error));
      EXPECT_EQ(error, std::string("bad value in column ") + column);
      EXPECT_EQ(info.totalScore(), 3);
    }
  }
}

TEST(LevelInfoRow, EmptyOpenWordIsAllowedAndDefaultsAreZero) {
  DataRecord r = FullLevelRecord();
  r.Set("openWord", "");
  LevelInfo info;
  std::string error;
  EXPECT_TRUE(info.Read(r, error)) << error;
  EXPECT_EQ(info.openWord(), "");

  // A default row could not have been read from a table, since an id of 0 is out of range. An id
  // of 0 therefore marks a row that was never filled.
  const LevelInfo empty;
  EXPECT_EQ(empty.id(), 0);
  EXPECT_EQ(empty.totalScore(), 0);
  EXPECT_EQ(empty.boardWidth(), 0);
  EXPECT_FLOAT_EQ(empty.ignitionTime(), 0);
  EXPECT_FLOAT_EQ(empty.itemGauge(), 0);
  EXPECT_EQ(empty.openWord(), "");
}

TEST_F(DataFolder, LevelTableLoadsThroughItsSheet) {
  UseTempData();
  // The rows are out of order, end in "\r\n", and one has a quoted text, so the store's parsing is
  // tested along with the sheet. The third row has a bad last column.
  Write(
      "Tables/LevelInfo.csv",
      "id,levelScore,totalScore,blockNum,boardWidth,boardHeight,ignitionTime,bonusTime,comboScore,itemSeed,itemGauge,openWord\r\n"
      "2,8,14,3,5,4,2.95,3,1,2,5.8,\r\n"
      "1,6,6,3,5,4,3.0,0,1,1,6.0,\"wordlist_eng5\"\r\n"
      "3,9,23,4,6,4,2.85,3,1,3,oops,\r\n");
  DataTableStore store;
  store.AddTable<LevelInfo, Data_LevelInfo_Sheet>(LevelInfo::kTableResource);
  store.LoadAll();
  EXPECT_EQ(Debug::Drain(),
            std::vector<std::string>{"Table Row Skipped : Tables/LevelInfo line 4 : bad value in column itemGauge"});
  // The store hands out the sheet by its base type; the cast gives null if the table was
  // registered with another sheet class.
  const auto* sheet = dynamic_cast<const Data_LevelInfo_Sheet*>(store.GetSheet<LevelInfo>());
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->elements.size(), 2u);
  // The sheet keeps file order, so id 2 comes first, while GetRow finds rows by key wherever they
  // stand.
  EXPECT_EQ(sheet->elements[0].id(), 2);
  ASSERT_NE(store.GetRow<LevelInfo>(1), nullptr);
  // The quotes around the field are not part of the value.
  EXPECT_EQ(store.GetRow<LevelInfo>(1)->openWord(), "wordlist_eng5");
  EXPECT_FLOAT_EQ(store.GetRow<LevelInfo>(2)->ignitionTime(), 2.95f);
  EXPECT_EQ(store.GetRow<LevelInfo>(3), nullptr);
}

// ---------------------------------------------------------------------------------------------
// GameConfig.

std::string Join(const std::vector<std::string>& v) {
  std::string out = "[";
  // The comma goes before each item but the first, so {"a", "b"} gives [a,b] and an empty list
  // gives [].
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + v[i];
  return out + "]";
}

std::string Describe(const GameConfig& c) {
  // The whole configuration becomes one string, so each case also proves that the keys it does not
  // mention kept their values. The stream prints whole floats without a fraction: 10 and not 10.0.
  std::ostringstream s;
  s << c.blockFallSpeed() << "|" << c.initTime() << "|" << c.boradWidthMax() << "|" << c.boradHeightMax() << "|"
    << Join(c.sprBlock()) << "|" << c.itemBpnusTime() << "|" << Join(c.sprItem()) << "|" << Join(c.sprSelect());
  return s.str();
}

// In the order of Describe: fall speed 10, countdown 4, 7 columns, 6 rows, no block pictures,
// bonus time 10, no item and no selection pictures.
const std::string kDefaults = "10|4|7|6|[]|10|[]|[]";

// One JSON text with the description and the exact log lines it must give. A null json stands for
// the long picture list, which is built in code.
struct ConfigCase {
  const char* label;
  const char* json;
  std::string expected;
  std::vector<std::string> log;
};

TEST(GameConfigRead, MissingKeysKeepDefaultsAndWrongTypesAreLogged) {
  // A refused value costs only its own key. In the last case _initTime and _sprItem fall back
  // while _boradWidthMax becomes 6, which gives 10|4|6|6 and two log lines in the order the keys
  // are read.
  const ConfigCase cases[] = {
      {"empty", "{}", kDefaults, {}},
      {"unknown_key", R"({"_other": 1})", kDefaults, {}},
      {"all_keys",
       R"({"_blockFallSpeed": 2.5, "_initTime": 3, "_boradWidthMax": 5, "_boradHeightMax": 4,
           "_sprBlock": ["a", "b"], "_itemBpnusTime": 1.5, "_sprItem": ["i"], "_sprSelect": ["s", "t"]})",
       "2.5|3|5|4|[a,b]|1.5|[i]|[s,t]",
       {}},
      {"some_keys", R"({"_initTime": 9, "_sprItem": ["x", "y", "z"]})", "10|9|7|6|[]|10|[x,y,z]|[]", {}},
      {"float_as_text", R"({"_blockFallSpeed": "30"})", kDefaults, {"GameConfig Bad Value : _blockFallSpeed"}},
      {"float_as_bool", R"({"_itemBpnusTime": true})", kDefaults, {"GameConfig Bad Value : _itemBpnusTime"}},
      {"float_too_big", R"({"_initTime": 1e300})", kDefaults, {"GameConfig Bad Value : _initTime"}},
      {"int_as_fraction", R"({"_boradWidthMax": 7.5})", kDefaults, {"GameConfig Bad Value : _boradWidthMax"}},
      {"int_out_of_range", R"({"_boradHeightMax": 3000000000})", kDefaults, {"GameConfig Bad Value : _boradHeightMax"}},
      {"int_too_negative", R"({"_boradHeightMax": -3000000000})", kDefaults, {"GameConfig Bad Value : _boradHeightMax"}},
      {"int_as_null", R"({"_boradWidthMax": null})", kDefaults, {"GameConfig Bad Value : _boradWidthMax"}},
      {"pictures_not_array", R"({"_sprBlock": "Pictures/block_red"})", kDefaults, {"GameConfig Bad Value : _sprBlock"}},
      {"pictures_with_a_number", R"({"_sprSelect": ["a", 3, "c"]})", kDefaults, {"GameConfig Bad Value : _sprSelect"}},
      // Out of range: one line and the default, the rest read as given.
      {"rows_beyond_any_board", R"({"_boradHeightMax": 2147483647})", kDefaults, {"GameConfig Bad Value : _boradHeightMax"}},
      {"columns_beyond_any_board", R"({"_boradWidthMax": 65})", kDefaults, {"GameConfig Bad Value : _boradWidthMax"}},
      {"no_rows", R"({"_boradHeightMax": 0})", kDefaults, {"GameConfig Bad Value : _boradHeightMax"}},
      {"negative_columns", R"({"_boradWidthMax": -2147483648})", kDefaults, {"GameConfig Bad Value : _boradWidthMax"}},
      {"largest_board", R"({"_boradWidthMax": 64, "_boradHeightMax": 1})", "10|4|64|1|[]|10|[]|[]", {}},
      {"negative_countdown", R"({"_initTime": -1})", kDefaults, {"GameConfig Bad Value : _initTime"}},
      {"countdown_of_days", R"({"_initTime": 1e6})", kDefaults, {"GameConfig Bad Value : _initTime"}},
      {"no_countdown", R"({"_initTime": 0})", "10|0|7|6|[]|10|[]|[]", {}},
      {"blocks_that_never_fall", R"({"_blockFallSpeed": 0})", kDefaults, {"GameConfig Bad Value : _blockFallSpeed"}},
      {"falling_upwards", R"({"_blockFallSpeed": -30})", kDefaults, {"GameConfig Bad Value : _blockFallSpeed"}},
      {"fall_past_every_cell", R"({"_blockFallSpeed": 1e9})", kDefaults, {"GameConfig Bad Value : _blockFallSpeed"}},
      {"negative_bonus", R"({"_itemBpnusTime": -5})", kDefaults, {"GameConfig Bad Value : _itemBpnusTime"}},
      {"endless_picture_list", nullptr, kDefaults, {"GameConfig Bad Value : _sprBlock"}},
      {"one_bad_key_keeps_the_rest",
       R"({"_initTime": "x", "_boradWidthMax": 6, "_sprItem": [[]]})",
       "10|4|6|6|[]|10|[]|[]",
       {"GameConfig Bad Value : _initTime", "GameConfig Bad Value : _sprItem"}},
  };
  Debug::SetEcho(false);
  // 65 names: more than any list of block colours or items.
  nlohmann::json manyPictures = nlohmann::json::object();
  // The first push_back turns the missing key into an array, and the others append to it.
  for (int i = 0; i < 65; ++i) manyPictures["_sprBlock"].push_back("Pictures/block_red");
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.label);
    Debug::Clear();
    const auto json = c.json ? nlohmann::json::parse(c.json) : manyPictures;
    const auto config = GameConfig::FromJson(json);
    // Bad values inside an object still give a configuration; only a document that is no object
    // gives none, as the end of the test shows.
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(Describe(*config), c.expected);
    // Compared with the full log, so a good case must be silent and a bad one must not report its
    // key twice.
    EXPECT_EQ(Debug::Drain(), c.log);
  }
  EXPECT_EQ(Describe(GameConfig()), kDefaults);
  for (const char* notObject : {"[]", "3", "\"text\"", "null"})
    EXPECT_FALSE(GameConfig::FromJson(nlohmann::json::parse(notObject)).has_value()) << notObject;
}

TEST_F(DataFolder, ConfigIsReadOnceAndKept) {
  UseTempData();
  Write("GameConfig.json", R"({"_blockFallSpeed": 12, "_sprItem": ["a", "b", "c"]})");
  GameConfig* first = GameConfig::Instance();
  ASSERT_NE(first, nullptr);
  Write("GameConfig.json", R"({"_blockFallSpeed": 99})");  // not read again
  GameConfig* second = GameConfig::Instance();
  // The same object is returned, so a pointer taken earlier in the run still sees the current
  // values.
  EXPECT_EQ(first, second);
  EXPECT_EQ(GameConfig::LoadCount(), 1);
  EXPECT_FLOAT_EQ(second->blockFallSpeed(), 12);
  EXPECT_EQ(second->sprItem().size(), 3u);
  EXPECT_TRUE(Debug::Drain().empty());

  NewRun();  // a new run reads it again
  // Must come before the first Instance call of the new run, because that call does the reading.
  Resources::SetRoot(_dir);
  ASSERT_NE(GameConfig::Instance(), nullptr);
  EXPECT_FLOAT_EQ(GameConfig::Instance()->blockFallSpeed(), 99);
  // One and not two: the count starts again with each run.
  EXPECT_EQ(GameConfig::LoadCount(), 1);
}

TEST_F(DataFolder, UnusableConfigAnswersNoneAndIsTriedAgain) {
  UseTempData();
  // The null entry means that the file is deleted instead of written.
  const char* const bad[] = {nullptr, "[1, 2]", "{\"_initTime\": ", "42"};  // missing, array, broken, number
  for (const char* text : bad) {
    SCOPED_TRACE(text ? text : "missing");
    // A failure is remembered within a run, so without a new one the later cases would only repeat
    // the first answer.
    NewRun();  // each case a run of its own
    Resources::SetRoot(_dir);
    Debug::Clear();
    if (text) Write("GameConfig.json", text);
    else fs::remove(_dir / "GameConfig.json");
    EXPECT_EQ(GameConfig::Instance(), nullptr);
    EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"GameConfig Load Failed"});
    // Not read again before the next scene load (data_ranges_test follows it through scenes).
    Write("GameConfig.json", R"({"_initTime": 5})");
    // The file on disk is good by now. Still getting null, with the count at 1 and no new line,
    // shows that the failed try is not repeated on every call.
    EXPECT_EQ(GameConfig::Instance(), nullptr);
    EXPECT_EQ(GameConfig::LoadCount(), 1);
    EXPECT_TRUE(Debug::Drain().empty());
  }
}

// ---------------------------------------------------------------------------------------------
// The shipped data.

class ShippedData : public DataFolder {
 protected:
  void SetUp() override {
    DataFolder::SetUp();
    // Has to come before LoadAll and Instance, which read from whatever root is set at that
    // moment.
    UseShippedData();
    _store.AddTable<LevelInfo, Data_LevelInfo_Sheet>(LevelInfo::kTableResource);
    _store.LoadAll();
    // Drained between the two loads, so table messages are kept here and those of the
    // configuration stay in the log for ConfigLoadsCleanly.
    _loadLog = Debug::Drain();
    _config = GameConfig::Instance();
  }

  DataTableStore _store;
  std::vector<std::string> _loadLog;
  // Null when the file did not load, so tests that use it assert it first.
  GameConfig* _config = nullptr;
};

TEST_F(ShippedData, ConfigLoadsCleanly) {
  ASSERT_NE(_config, nullptr);
  EXPECT_TRUE(Debug::Drain().empty());
  EXPECT_FLOAT_EQ(_config->blockFallSpeed(), 30);
  EXPECT_FLOAT_EQ(_config->initTime(), 4);
  EXPECT_EQ(_config->boradWidthMax(), kBoardWidthMax);
  EXPECT_EQ(_config->boradHeightMax(), kBoardHeightMax);
  EXPECT_FLOAT_EQ(_config->itemBpnusTime(), 10);
  EXPECT_EQ(_config->sprItem().size(), 3u);
  // An index that is valid in the block pictures must be valid in the selection pictures too.
  EXPECT_GE(_config->sprSelect().size(), _config->sprBlock().size());
  // Checks that each name leads to a picture, because the configuration itself accepts any text.
  for (const auto* list : {&_config->sprBlock(), &_config->sprItem(), &_config->sprSelect()})
    for (const std::string& name : *list) EXPECT_TRUE(Resources::PicturePath(name).has_value()) << name;
}

TEST_F(ShippedData, LevelTableHasTwentyConsistentLevels) {
  ASSERT_NE(_config, nullptr);
  EXPECT_EQ(_loadLog, std::vector<std::string>{});
  std::int32_t previousTotal = 0;
  for (int id = 1; id <= 20; ++id) {
    SCOPED_TRACE("level " + std::to_string(id));
    const LevelInfo* level = _store.GetRow<LevelInfo>(id);
    ASSERT_NE(level, nullptr);
    EXPECT_GT(level->totalScore(), previousTotal);
    // Each level must begin at the total where the one before ended, and level 1 at 0. With totals
    // 6, 14 and 23 and level scores 6, 8 and 9, this gives 14 - 8 = 6 and 23 - 9 = 14. A gap or an
    // overlap fails at the level where it starts.
    EXPECT_EQ(level->totalScore() - level->levelScore(), previousTotal);
    previousTotal = level->totalScore();

    EXPECT_GE(level->blockNum(), 1);
    EXPECT_LE(level->blockNum(), 7);
    // Each block colour of the level needs a picture of its own.
    EXPECT_LE(static_cast<std::size_t>(level->blockNum()), _config->sprBlock().size());
    EXPECT_GE(level->boardWidth(), 1);
    // The smaller of the two limits is used, so a configuration with a smaller board also makes a
    // level that is too wide fail.
    EXPECT_LE(level->boardWidth(), std::min(kBoardWidthMax, _config->boradWidthMax()));
    EXPECT_GE(level->boardHeight(), 1);
    EXPECT_LE(level->boardHeight(), std::min(kBoardHeightMax, _config->boradHeightMax()));
    // The board centres the area: only these sizes open exactly the cells the row names.
    EXPECT_EQ((kBoardWidthMax - level->boardWidth()) % 2, 0) << "level " << level->id();
    EXPECT_EQ((kBoardHeightMax - level->boardHeight()) % 2, 0) << "level " << level->id();
    EXPECT_GT(level->ignitionTime(), 0);
    EXPECT_GE(level->itemGauge(), 0);
  }
}

// Checks one word list and answers how many words it holds (0 when it does not load).
std::size_t CheckWordList(const std::string& i_resource) {
  SCOPED_TRACE(i_resource);
  const auto text = Resources::LoadText(i_resource);
  EXPECT_TRUE(text.has_value());
  if (!text) return 0;
  EXPECT_FALSE(text->empty());
  // A line feed at the end would make the loop below see one more word, an empty one.
  EXPECT_NE(text->back(), '\n') << "final line feed";
  std::set<std::string> seen;
  std::size_t count = 0, start = 0;
  // The bound includes size() so that an empty last line is still looked at. For "AB\nCD" start
  // goes 0, 3, 6 and the loop ends after two words, since 6 is past the size of 5.
  while (start <= text->size()) {
    // The last word has no line feed after it, so find gives npos and min turns that into the end
    // of the text.
    const std::size_t end = std::min(text->find('\n', start), text->size());
    const std::string word = text->substr(start, end - start);
    ++count;
    // Only capitals pass, so a carriage return, a space or a small letter fails the line.
    const bool letters = !word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
    if (!letters) {
      ADD_FAILURE() << "line " << count << " is not A-Z letters: '" << word << "'";
      // Stops at the first bad line, so a list in the wrong format gives one failure instead of
      // thousands. The count then covers only the lines up to there.
      break;
    }
    // insert answers false in second when the word is already in the set.
    if (!seen.insert(word).second) {
      ADD_FAILURE() << "line " << count << " repeats " << word;
      break;
    }
    start = end + 1;
  }
  return count;
}

TEST_F(ShippedData, WordListsAreCleanAndLargeEnough) {
  // This list is named here because the rows only name the ones a level adds. Their openWord has
  // no folder, so "Tables/" is put in front.
  std::vector<std::string> lists = {"Tables/wordlist_eng3"};
  for (const LevelInfo* level : _store.GetRows<LevelInfo>())
    if (!level->openWord().empty()) lists.push_back("Tables/" + level->openWord());
  EXPECT_GT(lists.size(), 1u);  // the levels open further lists
  // At least 43 words are needed, one more than the largest board has cells.
  for (const std::string& list : lists) EXPECT_GT(CheckWordList(list), kLargestBoardCells) << list;
}

}  // namespace
}  // namespace wf
