// The scripted "stats" command's trophies: every trophy with whether it is won and how far it
// has come, in the store's words, on any screen; a chain typed through the panel wins the first.
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/script/ScriptRunner.h"
#include "core/Trophies.h"
#include "tests/support/SkipTutorial.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

using nlohmann::json;

// Loads a scene, runs script text through a ScriptRunner and checks the JSON that the stats
// command prints. Open must come before Last, since it creates the runner; Last then parses the
// runner's output and Entry picks one trophy out of it by id.
class StatsCommand : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGame();
  }
  void Open(const char* i_scene) {
    _engine->LoadSceneNow(i_scene);
    _runner = std::make_unique<ScriptRunner>(*_engine, _out);
    RegisterGameCommands(*_runner);
    Frames(1);
  }
  // Runs a script; answers its last line.
  json Last(const std::string& i_text) {
    // Drops what earlier scripts printed, so the last line parsed below belongs to this one.
    _out.str("");
    std::istringstream in(i_text);
    EXPECT_EQ(_runner->Run(in), 0) << _out.str();
    std::istringstream all(_out.str());
    json last;
    for (std::string l; std::getline(all, l);) last = json::parse(l);
    return last;
  }
  // The pointer returned points into i_trophies, so that JSON must outlive it; an unknown id gives
  // null.
  static const json* Entry(const json& i_trophies, const std::string& i_id) {
    for (const json& t : i_trophies)
      if (t.at("id") == i_id) return &t;
    return nullptr;
  }
  // Declared before the runner that writes to it, so it is destroyed after it.
  std::ostringstream _out;
  std::unique_ptr<ScriptRunner> _runner;
};

TEST_F(StatsCommand, ListsEveryTrophyLockedOnAFreshSaveOnAnyScreen) {
  Open("Title");
  const json stats = Last("stats\n");
  const json& trophies = stats.at("stats").at("trophies");
  // Must hold before the loop, which uses one index for both lists and so also checks their order.
  ASSERT_EQ(trophies.size(), Trophies::All().size());
  for (std::size_t i = 0; i < trophies.size(); ++i) {
    EXPECT_EQ(trophies[i].at("id"), Trophies::All()[i].id);
    EXPECT_EQ(trophies[i].at("unlocked"), false);
    EXPECT_EQ(trophies[i].at("progress"), 0);
  }
}

TEST_F(StatsCommand, AChainTypedInPlayShowsTheFirstTrophyWon) {
  Open("Game");
  test::SkipTutorial(*_engine);
  // Three words are placed side by side and typed, then the empty type ends the chain: chain_10
  // stands at 3, still locked.
  const json stats = Last(
      "seconds 4.5\nclear-board\nframes 2\nplace 1 1 1 ANT\nplace 2 1 1 BEE\nplace 3 1 1 COW\n"
      "type ANT\ntype BEE\ntype COW\ntype\nstats\n");
  const json& trophies = stats.at("stats").at("trophies");
  const json* first = Entry(trophies, "first_chain");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->at("unlocked"), true);
  EXPECT_EQ(first->at("progress"), 1);
  const json* longer = Entry(trophies, "chain_10");
  ASSERT_NE(longer, nullptr);
  EXPECT_EQ(longer->at("unlocked"), false);
  EXPECT_EQ(longer->at("progress"), 3);
  // Run directly, because Last expects a result of 0.
  std::istringstream refused("stats extra\n");
  EXPECT_EQ(_runner->Run(refused), 2) << "it takes no arguments";
}

}  // namespace
}  // namespace wf
