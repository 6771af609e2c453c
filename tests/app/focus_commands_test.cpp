// The scripted window focus: app blur and app focus stand for the window losing and getting back
// the keyboard, as its backend reports a switch to another window; the game pauses on the one and
// waits for the player on the other.
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/script/ScriptRunner.h"
#include "board/CellManager.h"
#include "core/GameManager.h"
#include "screens/UIGameMenuPanel.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// Drives the game scene through script lines and checks the JSON they print. Run sends one line
// and returns its error text, empty on success; Answer parses what that line printed, and State
// does both for the state command. All share _out, which each Run empties, so an answer must be
// read before the next command.
class FocusCommands : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGame();
    _engine->LoadSceneNow("Game");
    _runner = std::make_unique<ScriptRunner>(*_engine, _out);
    RegisterGameCommands(*_runner);
    Frames(1);
  }
  std::string Run(const std::string& i_line) {
    _out.str("");
    return _runner->RunLine(i_line);
  }
  nlohmann::json Answer() const {
    std::istringstream lines(_out.str());
    std::string last;
    // Keeps only the last line, so earlier output of the same command is ignored.
    for (std::string l; std::getline(lines, l);) last = l;
    return nlohmann::json::parse(last);
  }
  nlohmann::json State() {
    EXPECT_EQ(Run("state"), "");
    return Answer().at("state");
  }
  static bool MenuShown() {
    const UIGameMenuPanel* menu = FindObjectOfType<UIGameMenuPanel>();
    return menu && menu->gameObject()->IsActiveInHierarchy();
  }
  // Declared before _runner, so it is destroyed after the runner that writes to it.
  std::ostringstream _out;
  std::unique_ptr<ScriptRunner> _runner;
};

TEST_F(FocusCommands, BlurPausesWithTheMenuUpAndFocusResumesNothing) {
  GameManager* game = GameManager::Instance();
  game->PauseGame(false);
  // Leaves almost nothing of the initial time, so the two seconds below outlast it.
  CellManager::Instance()->_initTime = 0.001f;
  ASSERT_EQ(Run("seconds 2"), "");
  ASSERT_FALSE(State().at("isGamePause").get<bool>());

  ASSERT_EQ(Run("app blur"), "");
  EXPECT_EQ(Answer(), (nlohmann::json{{"done", "app"}, {"app", "blur"}}));
  EXPECT_TRUE(State().at("isGamePause").get<bool>());
  EXPECT_TRUE(MenuShown());
  // Read once already paused; exact float equality then holds only if no time at all is added.
  const float clock = State().at("gameTime").get<float>();
  ASSERT_EQ(Run("seconds 2"), "");
  EXPECT_EQ(State().at("gameTime").get<float>(), clock);

  ASSERT_EQ(Run("app focus"), "");
  EXPECT_EQ(Answer(), (nlohmann::json{{"done", "app"}, {"app", "focus"}}));
  // Gives a delayed resume two seconds to show itself.
  ASSERT_EQ(Run("seconds 2"), "");
  EXPECT_TRUE(State().at("isGamePause").get<bool>());
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(State().at("gameTime").get<float>(), clock);
}

TEST_F(FocusCommands, AppRefusesWhatItDoesNotKnowNamingEveryChoice) {
  EXPECT_EQ(Run("app sulk"), "app needs pause, resume, blur, focus or quit");
  // A missing word gets the same refusal as an unknown one.
  EXPECT_EQ(Run("app"), "app needs pause, resume, blur, focus or quit");
}

}  // namespace
}  // namespace wf
