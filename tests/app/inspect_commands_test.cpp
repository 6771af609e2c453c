// Scripted commands that look or build on the board: savefile only looks (whatever the file is),
// screenshot says whether the picture really reached the file, and place refuses cells a block
// cannot go to. A refusal is an error line and exit status 2, as for a malformed line.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "platform/SaveStore.h"
#include "tests/support/SkipTutorial.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class InspectCommands : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGame();
    _engine->LoadSceneNow("Game");
    test::SkipTutorial(*_engine);
    _runner = std::make_unique<ScriptRunner>(*_engine, _out);
    RegisterGameCommands(*_runner);
    Frames(1);
  }
  // Runs a script; answers its exit status, its lines in _lines.
  int Script(const std::string& i_text) {
    _out.str("");
    std::istringstream in(i_text);
    const int status = _runner->Run(in);
    _lines.clear();
    std::istringstream all(_out.str());
    for (std::string l; std::getline(all, l);) _lines.push_back(json::parse(l));
    return status;
  }
  // Every file in the save folder with its bytes.
  std::map<std::string, std::string> Folder() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(SaveStore::Folder())) {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      out[e.path().filename().string()] = s.str();
    }
    return out;
  }
  void Put(const std::string& i_name, const std::string& i_bytes) {
    std::ofstream(SaveStore::Folder() / i_name, std::ios::binary | std::ios::trunc) << i_bytes;
  }

  std::ostringstream _out;
  std::unique_ptr<ScriptRunner> _runner;
  std::vector<json> _lines;
};

TEST_F(InspectCommands, SavefileOnlyLooksWhateverTheFileIs) {
  SaveStore::CloseAll();
  fs::create_directories(SaveStore::Folder());
  ASSERT_TRUE(SaveStore::Save("volume", 0.5f, SaveSettings{"mine.dat"}));
  SaveStore::CloseAll();
  Put("analytics.jsonl", "{\"event\":\"game_start\"}\n");
  Put("garbled.dat", std::string("SQLite format 3\0", 16) + std::string(4000, 'z'));
  Put("empty.dat", "");
  // A save file with a journal beside it that would be played back.
  ASSERT_TRUE(SaveStore::Save("n", std::int32_t{4}, SaveSettings{"journalled.dat"}));
  SaveStore::CloseAll();
  Put("journalled.dat-journal", std::string(512, '\x7f'));
  const auto before = Folder();

  struct Case {
    const char* name;
    bool exists;
  };
  const Case cases[] = {{"analytics.jsonl", false}, {"garbled.dat", false}, {"empty.dat", false},
                        {"journalled.dat", false},  {"no-such.dat", false}, {"mine.dat", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Script(std::string("savefile ") + c.name), 0);
    ASSERT_EQ(_lines.size(), 1u);
    EXPECT_EQ(_lines[0]["exists"], c.exists);
    EXPECT_EQ(Folder(), before) << "nothing renamed, made or changed";
  }
  ASSERT_EQ(Script("savefile mine.dat"), 0);
  EXPECT_EQ(_lines[0]["entries"], json({{"volume", 0.5}}));
}

TEST_F(InspectCommands, ScreenshotSaysWhetherThePictureReachedTheFile) {
  const fs::path ok = _saveDir / "shot.png";
  fs::create_directories(_saveDir);
  ASSERT_EQ(
      Script("screenshot " + ok.string() + "\nscreenshot /dev/full\nscreenshot " + (_saveDir / "no-folder" / "x.png").string()),
      0);
  ASSERT_EQ(_lines.size(), 3u);
  EXPECT_EQ(_lines[0]["written"], true);
  EXPECT_GT(fs::file_size(ok), 1000u);
  EXPECT_EQ(_lines[1]["written"], false) << "a full disk is no success";
  EXPECT_EQ(_lines[2]["written"], false);
}

TEST_F(InspectCommands, PlaceRefusesAnOccupiedCellAndAStoneCell) {
  // Level 1 opens the middle 5 x 4 cells of the 7 x 6 grid: column 0 is stone.
  ASSERT_EQ(Script("seconds 4.2\nclear-board\nplace 1 1 1 ALPHA"), 0);
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {{"place 1 1 2 BRAVO", "place: the cell holds a block"},
                        {"place 0 1 2 BRAVO", "place: the cell is stone"},
                        {"place 6 4 2 BRAVO", "place: the cell is stone"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Script(c.line), 2);
    ASSERT_EQ(_lines.size(), 1u);
    EXPECT_EQ(_lines[0]["error"], c.error);
  }
  ASSERT_EQ(Script("state"), 0);
  int blocks = 0;
  for (const auto& b : _lines[0]["state"]["blocks"]) {
    ++blocks;
    EXPECT_EQ(b["word"], "ALPHA");
  }
  EXPECT_EQ(blocks, 1);
  EXPECT_EQ(Script("place 2 1 2 BRAVO"), 0) << "a free open cell still takes one";
}

}  // namespace
}  // namespace wf
