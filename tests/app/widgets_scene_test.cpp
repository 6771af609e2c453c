// The widgets demo scene (a test scene) run by its committed script, and what its screenshots show.
//
// Expected look (canvas pixels, y downwards): a yellow title near the top and a subtitle whose
// second half is smaller; a green bar filled to 60 % across x 110 … 610 at y 330 (the rest is the
// dark frame); a red pie at (360, 470); a slider at y 640 filled to 60 %; a blue button at
// (360, 840); the tap count under it, which reads differently after two taps; typed text at y 1080.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/script/ScriptRunner.h"
#include "platform/Scene.h"
#include "tests/app/WidgetsScene.h"
#include "tests/support/Png.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

class WidgetsScene : public test::EngineTest {};

TEST_F(WidgetsScene, ScriptedTapsChangeTheCountAndScreenshotsShowEveryWidget) {
  RegisterGame();
  RegisterWidgetsScene();
  _engine->QueueScene("Widgets");
  const auto dir = std::filesystem::temp_directory_path() / "wf_widgets_test";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  std::ifstream script(std::string(WORDFUSE_TEST_SOURCE_DIR) + "/app/widgets.script");
  ASSERT_TRUE(script);
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  ASSERT_EQ(runner.Run(script), 0) << out.str();
  // Every answer: both screenshots written, in order, and the count after the two taps.
  std::vector<std::string> shots;
  std::string tapCount;
  std::istringstream answers(out.str());
  for (std::string line; std::getline(answers, line);) {
    const nlohmann::json a = nlohmann::json::parse(line);
    EXPECT_FALSE(a.contains("error")) << line;
    if (a.contains("screenshot"))
      shots.push_back(a["screenshot"].get<std::string>() + (a["written"] == true ? "" : " not written"));
    if (a.contains("ui"))
      for (const auto& w : a["ui"])
        if (w["path"] == "Canvas/TapCount") tapCount = w["text"];
  }
  EXPECT_EQ(shots, (std::vector<std::string>{"widgets_before.png", "widgets_after.png"}));
  EXPECT_EQ(tapCount, "Taps: 2");

  const test::Pixels before = test::LoadPng((dir / "widgets_before.png").string());
  const test::Pixels after = test::LoadPng((dir / "widgets_after.png").string());
  ASSERT_FALSE(before.Empty());
  ASSERT_EQ(before.width, 720);
  ASSERT_EQ(before.height, 1280);
  // Fill bar: green at 20 % and 50 %, the frame's colour at 80 %.
  EXPECT_TRUE(before.Near(200, 330, 0x66, 0xbb, 0x6a));
  EXPECT_TRUE(before.Near(400, 330, 0x66, 0xbb, 0x6a));
  EXPECT_TRUE(before.Near(520, 330, 0x2c, 0x33, 0x46));
  // Pie at 70 %: its upper-right quarter is red, its upper-left is not.
  EXPECT_TRUE(before.Near(400, 430, 0xef, 0x53, 0x50));
  EXPECT_FALSE(before.Near(320, 430, 0xef, 0x53, 0x50));
  // Slider filled to 60 %: fill colour left of the handle, track colour right of it.
  EXPECT_TRUE(before.Near(200, 640, 0x4f, 0xc3, 0xf7));
  EXPECT_TRUE(before.Near(560, 640, 0x3a, 0x41, 0x50));
  // Button colour beside its label.
  EXPECT_TRUE(before.Near(200, 800, 0x42, 0xa5, 0xf7));
  // Title text: some yellow in the title box.
  EXPECT_GT(before.CountDiffering(130, 60, 590, 160), 2000);
  // Two text sizes: the small run's glyphs are shorter than the big run's.
  auto inkRows = [&](int x0, int x1) {
    int rows = 0;
    for (int y = 170; y < 235; ++y) {
      bool ink = false;
      for (int x = x0; x < x1 && !ink; ++x) ink = before.At(x, y)[0] > 200;
      rows += ink;
    }
    return rows;
  };
  EXPECT_GT(inkRows(190, 370), inkRows(385, 530) + 8);
  // The tap count changed between the shots, the title did not.
  auto differs = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += std::abs(before.At(x, y)[0] - after.At(x, y)[0]) > 60;
    return n;
  };
  EXPECT_GT(differs(250, 920, 470, 980), 50);
  EXPECT_EQ(differs(130, 60, 590, 160), 0);
  // Typed text replaced the hint.
  EXPECT_GT(differs(200, 1050, 520, 1110), 50);
}

// The game's scenes leave the demo out: a run of the game cannot open it, a test adds it.
TEST_F(WidgetsScene, OnlyATestRegistersIt) {
  RegisterGame();
  EXPECT_TRUE(_engine->HasScene("Title"));
  EXPECT_FALSE(_engine->HasScene("Widgets"));
  RegisterWidgetsScene();
  EXPECT_TRUE(_engine->HasScene("Widgets"));
}

TEST_F(WidgetsScene, MalformedOrUnknownCommandsStopTheRunWithTheirLineNumber) {
  RegisterGame();
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  std::istringstream script("frames 1\n\n# a comment\nframes many\nframes 1\n");
  EXPECT_EQ(runner.Run(script), 2);
  EXPECT_NE(out.str().find(R"("line":4)"), std::string::npos) << out.str();
  std::ostringstream out2;
  ScriptRunner runner2(*_engine, out2);
  std::istringstream script2("jump 3\n");
  EXPECT_EQ(runner2.Run(script2), 2);
  EXPECT_NE(out2.str().find("unknown command: jump"), std::string::npos);
  for (const char* bad :
       {"tap 1", "tap 800 10", "press Space", "app sleep", "scene Nowhere", "click Nowhere", "seconds -1", "log now"}) {
    std::ostringstream o;
    ScriptRunner r(*_engine, o);
    EXPECT_NE(r.RunLine(bad), "") << bad;
  }
}

TEST_F(WidgetsScene, LogCommandHandsOutOnlyNewLines) {
  RegisterGame();
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  Debug::Drain();
  Debug::Log("first");
  runner.RunLine("log");
  Debug::Log("second");
  runner.RunLine("log");
  EXPECT_EQ(out.str(), "{\"log\":[\"first\"]}\n{\"log\":[\"second\"]}\n");
}

}  // namespace
}  // namespace wf
