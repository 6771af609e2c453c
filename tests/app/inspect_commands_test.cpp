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
#include "app/script/ScriptRunner.h"
#include "board/Cell.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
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

// The ui answer says how each label is laid out: the lines it is on and the canvas box its runs
// cover, so a script sees a word that wraps, runs past its block or sits under an icon.
TEST_F(InspectCommands, UiGivesEachLabelsLinesAndBox) {
  // A label on two lines beside the board, and a block with a long word and an item (beside two
  // of its colour, so the board is not dealt afresh).
  test::SkipTutorial(*_engine);  // the blocks grow only in a running game
  ui::MakeText("TwoLines", ui::MakeCanvas("ProbeCanvas"), ui::FromTopLeft(200, 1000), {300, 100}, "UP\nDOWN", 30);
  ASSERT_EQ(Script("seconds 4.2\nclear-board\nplace 3 1 2 TOMORROW 1\nplace 2 1 2 CAT\nplace 4 1 2 DOG\nframes 90\nui"), 0);
  const json& ui = _lines.back()["ui"];
  auto entry = [&ui](const std::string& i_suffix, const std::string& i_text) -> const json* {
    for (const json& e : ui) {
      const std::string path = e["path"];
      if (path.size() >= i_suffix.size() && path.compare(path.size() - i_suffix.size(), i_suffix.size(), i_suffix) == 0 &&
          (i_text.empty() || e.value("text", std::string()) == i_text))
        return &e;
    }
    return nullptr;
  };
  Backend& backend = _engine->GetBackend();

  const json* lines2 = entry("ProbeCanvas/TwoLines", "UP\nDOWN");
  ASSERT_NE(lines2, nullptr);
  EXPECT_EQ((*lines2)["lines"], 2);
  const json& box2 = (*lines2)["box"];
  ASSERT_EQ(box2.size(), 4u);
  EXPECT_NEAR(box2[2].get<double>(), backend.MeasureText("DOWN", 30).width, 0.1) << "as wide as its wider line";
  EXPECT_NEAR(box2[3].get<double>(), 2 * backend.MeasureText("", 30).height, 0.1) << "two lines high";
  EXPECT_NEAR(box2[0].get<double>() + box2[2].get<double>() / 2, 200, 0.1) << "centred where the label is";

  // The block's own face and icon come before its word in the answer (tree order).
  std::size_t at = 0;
  while (at < ui.size() && ui[at].value("text", std::string()) != "TOMORROW") ++at;
  ASSERT_LT(at, ui.size());
  const json* word = &ui[at];
  const json *back = nullptr, *item = nullptr;
  for (std::size_t i = at; i-- > 0 && !back;) {
    const std::string path = ui[i]["path"];
    if (!item && path.size() >= 5 && path.compare(path.size() - 5, 5, "/Item") == 0) item = &ui[i];
    if (path.size() >= 15 && path.compare(path.size() - 15, 15, "/WordBlock/Back") == 0) back = &ui[i];
  }
  ASSERT_TRUE(back && item);
  EXPECT_EQ((*word)["lines"], 1);
  const json& box = (*word)["box"];
  const double left = box[0], top = box[1], width = box[2], height = box[3];
  const Text* label = nullptr;
  for (const Ref<WordBlock>& b : GameManager::Instance()->_listBlock)
    if (b && b->_textWord->GetText() == "TOMORROW") label = b->_textWord.Get();
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(width, backend.MeasureText("TOMORROW", label->_fontSize, label->_font).width, 0.1);
  EXPECT_NEAR(height, backend.MeasureText("", label->_fontSize, label->_font).height, 0.1);
  const double cx = (*back)["pos"][0], cy = (*back)["pos"][1];
  EXPECT_NEAR(left + width / 2, cx, 0.6) << "centred on its block";
  EXPECT_LE(width, 96) << "inside the face";
  // The item icon (28 units, the face's bottom-right corner) lies below the word's box.
  EXPECT_GE((*item)["pos"][1].get<double>() - 14, top + height - 0.1);
  EXPECT_GE(top, cy - 48);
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
