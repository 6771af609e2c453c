// A whole game driven by the committed scenario script (boards built with "place"), read back
// from what the run prints: a chain of four with its combo, clearings a tenth of a second apart,
// the refill, a re-deal, a level-up, and the end of the game in the frame the clock runs out.
#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/script/ScriptRunner.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

using nlohmann::json;

class GameScenario : public test::EngineTest {
 protected:
  std::vector<json> Run(ScriptRunner& runner, std::istream& in) {
    EXPECT_EQ(runner.Run(in), 0) << _out.str();
    return Lines();
  }
  std::vector<json> Lines() {
    std::vector<json> out;
    std::istringstream all(_out.str());
    for (std::string line; std::getline(all, line);) out.push_back(json::parse(line));
    _out.str("");
    return out;
  }
  std::ostringstream _out;
};

const json* BlockAt(const json& state, int x, int y) {
  for (const auto& b : state["blocks"])
    if (b["x"] == x && b["y"] == y) return &b;
  return nullptr;
}

TEST_F(GameScenario, AWholeGame) {
  RegisterGame();
  _engine->QueueScene("Game");
  ScriptRunner runner(*_engine, _out);
  RegisterGameCommands(runner);
  std::ifstream script(std::string(WORDFUSE_TEST_SOURCE_DIR) + "/app/game_scenario.script");
  ASSERT_TRUE(script);
  const std::vector<json> lines = Run(runner, script);

  std::vector<json> states, events, logs;
  for (const auto& l : lines) {
    if (l.contains("log")) logs.push_back(l["log"]);
    if (l.contains("state")) states.push_back(l["state"]);
    if (l.contains("events")) events.push_back(l["events"]);
  }
  ASSERT_GE(states.size(), 45u);
  // The game screen switched the music to the game's own, fading it in.
  ASSERT_FALSE(logs.empty());
  const auto said = [&](const std::string& line) { return std::find(logs[0].begin(), logs[0].end(), line) != logs[0].end(); };
  EXPECT_TRUE(said("SoundPlay : 2, True")) << logs[0];
  EXPECT_TRUE(said("FadeIn : 1")) << logs[0];
  // The first fill: level 1's twenty cells.
  EXPECT_LE(states[0]["initTime"].get<float>(), 0);
  EXPECT_EQ(states[0]["blocks"].size(), 20u);
  const int comboScore = states[0]["row"]["comboScore"];

  // Four red words in a row form an ignited chain.
  const json& chained = states[1];
  EXPECT_EQ(chained["chain"], json::parse("[[1,1],[2,1],[3,1],[4,1]]"));
  EXPECT_TRUE(chained["isIgnition"]);
  EXPECT_EQ(chained["totalChar"], 5 + 5 + 7 + 5);
  float cx = 0, cy = 0;
  for (int x = 1; x <= 4; ++x) {
    cx += (*BlockAt(chained, x, 1))["pos"][0].get<float>() / 4;
    cy += (*BlockAt(chained, x, 1))["pos"][1].get<float>() / 4;
  }
  // The empty submit cleared it: Combo(1) half a unit above the centre, then Score.
  const json& cleared = events[1];
  ASSERT_EQ(cleared.size(), 2u) << cleared;
  EXPECT_EQ(cleared[0]["name"], "Combo");
  EXPECT_EQ(cleared[0]["combo"], 1);
  EXPECT_NEAR(cleared[0]["pos"][0].get<float>(), cx, 1e-4);
  EXPECT_NEAR(cleared[0]["pos"][1].get<float>(), cy + 0.5f, 1e-4);
  EXPECT_EQ(cleared[1]["name"], "Score");
  EXPECT_EQ(cleared[1]["score"], 4 + comboScore);
  EXPECT_NEAR(cleared[1]["pos"][0].get<float>(), cx, 1e-4);
  EXPECT_NEAR(cleared[1]["pos"][1].get<float>(), cy, 1e-4);

  // Frame by frame after the clear: the four go one by one, a tenth of a second apart, and the
  // blocks above them do not move until the last one has gone.
  std::vector<int> goneAt;
  std::size_t count = 20;
  const json above = *BlockAt(chained, 2, 2);
  int lastGone = -1;
  for (int f = 0; f < 40; ++f) {
    const json& s = states[2 + static_cast<std::size_t>(f)];
    if (s["blocks"].size() < count) {
      for (std::size_t k = s["blocks"].size(); k < count; ++k) goneAt.push_back(f);
      count = s["blocks"].size();
      lastGone = f;
    }
    if (goneAt.size() < 4) {
      const json* b = nullptr;
      for (const auto& blk : s["blocks"])
        if (blk["word"] == above["word"]) b = &blk;
      ASSERT_NE(b, nullptr);
      EXPECT_EQ((*b)["pos"], above["pos"]) << "frame " << f;
    }
  }
  // Counted in frames after the clear: a delay of 0 runs on the next frame, 0.1 s is six frames.
  for (int& f : goneAt) f += 1;
  EXPECT_EQ(goneAt, (std::vector<int>{1, 6, 12, 18}));
  EXPECT_EQ(states[2 + 17]["score"], 4 + comboScore);
  (void)lastGone;
  // Then the columns fell and the top cells refilled the board.
  const json& refilled = states[42];
  EXPECT_EQ(refilled["blocks"].size(), 20u);
  for (const auto& b : refilled["blocks"]) EXPECT_FALSE(b["falling"]);

  // The board of pairs was re-dealt on the next frame.
  EXPECT_TRUE(events[2].empty());
  ASSERT_EQ(events[3].size(), 1u);
  EXPECT_EQ(events[3][0]["name"], "Shuffle");

  // The chain of three finishes level 1 and the level rises on the next frame.
  const json& last = events.back();
  ASSERT_EQ(last.size(), 2u) << last;
  EXPECT_EQ(last[0]["name"], "Score");
  EXPECT_EQ(last[0]["score"], 3);
  EXPECT_EQ(last[1]["name"], "LevelUp");
  EXPECT_EQ(states.back()["curLevel"], 2);

  // Play on to the time limit: the game ends in the frame the clock reaches it.
  const float limit = states.back()["gameTimeMax"];
  EXPECT_EQ(runner.RunLine("seconds " + std::to_string(limit - states.back()["gameTime"].get<float>() - 0.5f)), "");
  Lines();
  bool over = false;
  for (int f = 0; f < 120 && !over; ++f) {
    ASSERT_EQ(runner.RunLine("frames 1"), "");
    ASSERT_EQ(runner.RunLine("state"), "");
    const json s = Lines().back()["state"];
    over = s["isGameOver"];
    const float clock = s["gameTime"], max = s["gameTimeMax"];
    EXPECT_EQ(over, clock >= max) << "frame " << f << ": " << clock << " of " << max;
  }
  EXPECT_TRUE(over);
  ASSERT_EQ(runner.RunLine("events"), "");
  const json ends = Lines().back()["events"];
  ASSERT_FALSE(ends.empty());
  EXPECT_EQ(ends.back()["name"], "GameOver");
  EXPECT_EQ(ends.back()["isGameWin"], false);

  // The analytics file holds the game's start, its level-up and its end, with their parameters.
  std::vector<json> analytics;
  std::ifstream in(_saveDir / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) analytics.push_back(json::parse(line));
  ASSERT_EQ(analytics.size(), 3u);
  EXPECT_EQ(analytics[0]["name"], "game_start");
  EXPECT_TRUE(analytics[0]["parameters"].empty());
  EXPECT_EQ(analytics[1]["name"], "levelup_2");
  EXPECT_EQ(analytics[1]["parameters"][0],
            json::parse(R"({"name":"score","type":"int","value":)" + std::to_string(4 + comboScore + 3) + "}"));
  EXPECT_EQ(analytics[1]["parameters"][1]["name"], "game_time");
  EXPECT_EQ(analytics[1]["parameters"][1]["type"], "double");
  EXPECT_EQ(analytics[2]["name"], "game_over");
  EXPECT_EQ(analytics[2]["parameters"], json::parse(R"([{"name":"score","type":"int","value":)" +
                                                    std::to_string(ends.empty() ? 0 : 4 + comboScore + 3) + "}]"));
}

}  // namespace
}  // namespace wf
