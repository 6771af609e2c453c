// A player's whole visit, driven through the scripted commands as a script would: the title and
// its settings, a game left through the pause menu and resumed, two games played to the end with
// the result panel, the interstitial on the way out, the records list and back. Once with the
// pointer (click, slide), once with the keyboard alone.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/script/ScriptRunner.h"
#include "save/RecordData.h"
#include "save/UserData.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

using nlohmann::json;

class Tour : public test::EngineTest {
 protected:
  void StartApp() {
    RegisterGame();
    _engine->QueueScene(DefaultScene());
    _runner = std::make_unique<ScriptRunner>(*_engine, _out);
    RegisterGameCommands(*_runner);
  }

  // Runs script lines; answers what they printed, one object a line.
  std::vector<json> Run(const std::string& i_lines) {
    std::istringstream in(i_lines);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      const std::string error = _runner->RunLine(line, ++number);
      EXPECT_EQ(error, "") << "at: " << line;
    }
    std::vector<json> out;
    std::istringstream all(_out.str());
    for (std::string line; std::getline(all, line);) out.push_back(json::parse(line));
    _out.str("");
    return out;
  }
  json Last(const std::string& i_lines, const char* i_key) {
    const std::vector<json> lines = Run(i_lines);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (it->contains(i_key)) return (*it)[i_key];
    ADD_FAILURE() << "no " << i_key << " answer";
    return json();
  }
  json Ui() { return Last("ui", "ui"); }
  json State() { return Last("state", "state"); }

  // The entries of a save file (empty object when the file is missing).
  json Entries(const std::string& i_file) {
    for (const json& l : Run("savefile " + i_file))
      if (l.contains("entries")) return l["entries"];
    return json::object();
  }

  // The ui entry whose path ends with the name (the first in drawing order).
  static const json* Find(const json& i_ui, const std::string& i_name) {
    for (const json& e : i_ui) {
      const std::string path = e["path"];
      if (path == i_name ||
          (path.size() > i_name.size() && path.compare(path.size() - i_name.size() - 1, std::string::npos, "/" + i_name) == 0))
        return &e;
    }
    return nullptr;
  }
  static bool Shown(const json& i_ui, const std::string& i_name) {
    const json* e = Find(i_ui, i_name);
    return e && (*e)["shown"].get<bool>();
  }
  static std::string TextOf(const json& i_ui, const std::string& i_name) {
    const json* e = Find(i_ui, i_name);
    return e && e->contains("text") ? (*e)["text"].get<std::string>() : "<none>";
  }

  // Four red words in the bottom row, chained and cleared by an empty Enter: 4 + 1 combo point.
  void ScoreAChain(bool i_byKeyboard) {
    Run("clear-board\nplace 1 1 1 ALPHA\nplace 2 1 1 BRAVO\nplace 3 1 1 CHARLIE\nplace 4 1 1 DELTA\nframes 1");
    if (i_byKeyboard)
      Run("keys alpha\npress Enter\nkeys bravo\npress Enter\nkeys charlie\npress Enter\nkeys delta\npress Enter\npress "
          "Enter\nseconds 1");
    else Run("type ALPHA\ntype BRAVO\ntype CHARLIE\ntype DELTA\ntype\nseconds 1");
  }

  std::vector<json> AnalyticsEvents(const std::string& i_name) const {
    std::vector<json> out;
    std::ifstream in(_saveDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      const json e = json::parse(line, nullptr, false);
      if (!e.is_discarded() && e.value("name", "") == i_name) out.push_back(e);
    }
    return out;
  }

  std::ostringstream _out;
  std::unique_ptr<ScriptRunner> _runner;
};

TEST_F(Tour, TitleSettingsGameResultsRecordsWithThePointer) {
  // A returning player: one earlier game on record and bests to beat.
  {
    UserData bests;
    bests.SetScore(3);
    bests.SetCharCount(40);
    bests.SetCharPerMin(8);
    ASSERT_TRUE(bests.Save());
    RecordData records;
    records.AddNewData(3, 40, 300);  // stored at once
  }
  StartApp();
  json ui = Last("frames 2\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UITitle"));
  EXPECT_FALSE(Shown(ui, "UITitleSetting"));

  // Settings: a moved slider reaches set.dat on close.
  Run("click ButtonSetting\nframes 1\nslide SliderBGM 0.4\nclick ButtonSettingClose\nseconds 0.5");
  EXPECT_FALSE(Shown(Ui(), "UITitleSetting"));
  json set = Entries("set.dat");
  ASSERT_TRUE(set.contains("volbgm")) << set;
  EXPECT_NEAR(set["volbgm"].get<double>(), 0.4, 1e-6);
  const auto setFile = _saveDir / "set.dat";
  const auto writtenAt = std::filesystem::last_write_time(setFile);
  // Opened and closed again without a change: not rewritten.
  Run("click ButtonSetting\nframes 1\nclick ButtonSettingClose\nseconds 0.5");
  EXPECT_EQ(std::filesystem::last_write_time(setFile), writtenAt);
  EXPECT_EQ(Entries("set.dat"), set);
  // Reset: the bests are 0 on disk at once, the records stay.
  Run("click ButtonSetting\nframes 1\nclick ButtonResetRecord\nframes 1");
  const json usr = Entries("usr.dat");
  EXPECT_EQ(usr["score"], 0);
  EXPECT_EQ(usr["charCount"], 0);
  EXPECT_EQ(usr["charPerMin"], 0.0);
  EXPECT_EQ(Entries("rec.dat")["count"], 1);
  Run("click ButtonSettingClose\nseconds 0.5");

  // Start: the tutorial opens over a paused game; closing it starts play with "GameStart".
  ui = Last("click ButtonGameStart\nseconds 0.5\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UIPanelTutorial"));
  EXPECT_TRUE(State()["isGamePause"]);
  ui = Last("click ButtonTutorialClose\nseconds 0.5\nui", "ui");
  EXPECT_FALSE(Shown(ui, "UIPanelTutorial"));
  EXPECT_FALSE(Shown(ui, "UIGameMenuPanel"));
  EXPECT_EQ(TextOf(ui, "TextMessage"), "GameStart");
  EXPECT_FALSE(State()["isGamePause"]);

  // Play a chain, then leave through the pause menu.
  Run("seconds 4.2");
  ScoreAChain(false);
  json state = State();
  const int score = state["score"];
  EXPECT_EQ(score, 5);
  ui = Last("click ButtonMenu\nframes 1\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UIGameMenuPanel"));
  const float remaining = state["gameTimeMax"].get<float>() - state["gameTime"].get<float>();
  ui = Last("click ButtonGameExit\nseconds 0.5\nui", "ui");
  EXPECT_TRUE(Shown(ui, "UITitle"));
  EXPECT_TRUE(std::filesystem::exists(_saveDir / "board.dat"));
  const std::vector<json> exits = AnalyticsEvents("game_exit");
  ASSERT_EQ(exits.size(), 1u);
  const json& params = exits[0]["parameters"];
  ASSERT_EQ(params.size(), 2u) << exits[0];
  EXPECT_EQ(params[0]["value"], score);
  EXPECT_EQ(params[1]["name"], "game_time");
  EXPECT_NEAR(params[1]["value"].get<double>(), remaining, 0.05) << exits[0];
  EXPECT_EQ(Entries("rec.dat")["count"], 1);  // leaving writes no record

  // Start again: the game resumes where it was left.
  Run("click ButtonGameStart\nseconds 0.5\nclick ButtonTutorialClose\nseconds 0.5");
  state = State();
  EXPECT_EQ(state["score"], score);
  EXPECT_NEAR(state["gameTimeMax"].get<float>() - state["gameTime"].get<float>(), remaining, 0.05);

  // Play it to the end: TimeOver, the result panel 1.5 s later with the new best score.
  Run("seconds 4.2");
  state = State();
  const float left = state["gameTimeMax"].get<float>() - state["gameTime"].get<float>();
  Run("seconds " + std::to_string(left - 0.5f));
  EXPECT_FALSE(State()["isGameOver"]);
  Run("seconds 1");
  EXPECT_TRUE(State()["isGameOver"]);
  ui = Ui();
  EXPECT_EQ(TextOf(ui, "TextMessage"), "TimeOver");
  EXPECT_FALSE(Shown(ui, "UIGameResult"));
  ui = Last("seconds 1.6\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UIGameResult"));
  EXPECT_TRUE(Shown(ui, "ObjNewIcon2"));
  EXPECT_EQ(TextOf(ui, "UIGameResult/TextScore"), "5<size=38>(0)</size>");
  EXPECT_EQ(TextOf(ui, "UIGameResult/TextLevel"), "LEVEL 1");
  // The new best is on disk before any button.
  EXPECT_EQ(Entries("usr.dat")["score"], 5);
  EXPECT_EQ(Entries("rec.dat")["count"], 2);
  EXPECT_EQ(Entries("board.dat")["saved"], false);  // a finished game is not resumed

  // Restart: a fresh game on the same screen, the tutorial again.
  ui = Last("click ButtonRestart\nseconds 0.5\nui", "ui");
  EXPECT_FALSE(Shown(ui, "UIGameResult"));
  EXPECT_TRUE(Shown(ui, "UIPanelTutorial"));
  EXPECT_EQ(State()["score"], 0);
  ui = Last("click ButtonTutorialClose\nseconds 0.5\nseconds 4.2\nseconds 300\nseconds 1.6\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UIGameResult"));
  EXPECT_FALSE(Shown(ui, "ObjNewIcon2"));  // 0 against the best of 5
  EXPECT_EQ(TextOf(ui, "UIGameResult/TextScore"), "0<size=38>(5)</size>");

  // Quit: the interstitial shows over the title.
  ui = Last("click ButtonQuit\nseconds 0.5\nui", "ui");
  EXPECT_TRUE(Shown(ui, "UITitle"));
  EXPECT_TRUE(Shown(ui, "AdInterstitial"));
  Run("click AdClose\nframes 2");
  EXPECT_FALSE(Shown(Ui(), "AdInterstitial"));

  // Records: three games ranked by score, medals for the first three.
  ui = Last("click ButtonRecord\nseconds 0.5\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UIRecord"));
  std::vector<const json*> rows;
  for (const json& e : ui)
    if (e["shown"].get<bool>() && e["path"].get<std::string>().ends_with("/UIRecordItemPanel")) rows.push_back(&e);
  ASSERT_EQ(rows.size(), 3u);
  std::vector<std::string> scores, medals;
  for (const json& e : ui) {
    const std::string path = e["path"];
    if (!e["shown"].get<bool>()) continue;
    if (path.ends_with("/TextScore") && path.find("UIRecordItemPanel") != std::string::npos) scores.push_back(e["text"]);
    if (path.ends_with("/ImageRank")) medals.push_back(e["picture"]);
  }
  EXPECT_EQ(scores, (std::vector<std::string>{"5", "3", "0"}));
  EXPECT_EQ(medals, (std::vector<std::string>{"Pictures/medal_1", "Pictures/medal_2", "Pictures/medal_3"}));
  ui = Last("click ButtonBack\nseconds 0.5\nui", "ui");
  EXPECT_TRUE(Shown(ui, "UITitle"));
}

TEST_F(Tour, EveryScreenByKeyboardAlone) {
  StartApp();
  // Enter on the title starts (the start button holds the focus).
  json ui = Last("frames 2\npress Enter\nseconds 0.5\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UIPanelTutorial"));
  // Enter closes the tutorial; then letters and Enter play.
  Run("press Enter\nseconds 0.5\nseconds 4.2");
  EXPECT_FALSE(State()["isGamePause"]);
  ScoreAChain(true);
  EXPECT_EQ(State()["score"], 5);
  // Escape pauses; the focus is on resume, Tab moves to exit.
  ui = Last("press Escape\nframes 1\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UIGameMenuPanel"));
  EXPECT_TRUE((*Find(ui, "ButtonResume")).value("focused", false));
  Run("press Enter\nseconds 0.5");
  EXPECT_FALSE(State()["isGamePause"]);
  ui = Last("press Escape\nframes 1\npress Tab\nui", "ui");
  EXPECT_TRUE((*Find(ui, "ButtonGameExit")).value("focused", false));
  ui = Last("press Enter\nseconds 0.5\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UITitle"));

  // Settings by keyboard: Tab to the settings button, Enter, Right lowers nothing at full volume,
  // Left lowers the music by a tenth, Escape closes and saves.
  int tabs = 0;
  while (!(*Find(ui, "ButtonSetting")).value("focused", false) && tabs++ < 8) ui = Last("press Tab\nui", "ui");
  ASSERT_TRUE((*Find(ui, "ButtonSetting")).value("focused", false));
  ui = Last("press Enter\nframes 1\npress Left\nframes 1\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UITitleSetting"));
  EXPECT_NEAR((*Find(ui, "SliderBGM"))["value"].get<double>(), 0.9, 1e-6);
  ui = Last("press Escape\nseconds 0.5\nui", "ui");
  EXPECT_FALSE(Shown(ui, "UITitleSetting"));
  EXPECT_NEAR(Entries("set.dat")["volbgm"].get<double>(), 0.9, 1e-6);

  // Resume the game and play it out; Enter on the result panel restarts.
  Run("press Escape\nframes 1");  // Escape on the title alone changes nothing
  EXPECT_TRUE(Shown(Ui(), "UITitle"));
  tabs = 0;
  ui = Ui();
  while (!(*Find(ui, "ButtonGameStart")).value("focused", false) && tabs++ < 8) ui = Last("press Tab\nui", "ui");
  Run("press Enter\nseconds 0.5\npress Enter\nseconds 0.5\nseconds 4.2");
  EXPECT_EQ(State()["score"], 5);  // the resumed game
  ui = Last("seconds 300\nseconds 1.6\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UIGameResult"));
  ui = Last("press Enter\nseconds 0.5\nui", "ui");
  EXPECT_FALSE(Shown(ui, "UIGameResult"));
  EXPECT_TRUE(Shown(ui, "UIPanelTutorial"));
  EXPECT_EQ(State()["score"], 0);

  // Out through the pause menu, then the records list by keyboard, Escape back.
  Run("press Enter\nseconds 0.5\npress Escape\nframes 1\npress Tab\npress Enter\nseconds 0.5");
  ui = Ui();
  ASSERT_TRUE(Shown(ui, "UITitle"));
  tabs = 0;
  while (!(*Find(ui, "ButtonRecord")).value("focused", false) && tabs++ < 8) ui = Last("press Tab\nui", "ui");
  ui = Last("press Enter\nseconds 0.5\nui", "ui");
  ASSERT_TRUE(Shown(ui, "UIRecord"));
  ui = Last("press Escape\nseconds 0.5\nui", "ui");
  EXPECT_TRUE(Shown(ui, "UITitle"));
}

// RANKING from a script, with the services working and failing: the score board opens once,
// named, over the title; failing, the sign-in it asks for first fails and the board opens all the same.
TEST_F(Tour, RankingOpensTheNamedScoreBoardOnceWithTheServicesWorkingOrFailing) {
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "services fail" : "services ok");
    _runner.reset();
    NewRun();
    StartApp();
    Run(std::string(failing ? "services fail\n" : "") + "frames 2");
    Debug::Clear();
    const json ui = Last("click ButtonRanking\nframes 3\nui", "ui");
    ASSERT_TRUE(Shown(ui, "LeaderboardScreen/Board"));
    EXPECT_EQ(TextOf(ui, "LeaderboardScreen/Board"), "Best final scores");
    EXPECT_TRUE(Shown(ui, "LeaderboardScreen/Empty"));
    const auto lines = Debug::Recent();
    const auto count = [&lines](const std::string& i_line) { return std::count(lines.begin(), lines.end(), i_line); };
    EXPECT_EQ(count("[GameServices] Showing the leaderboard 'CgkI_wordfuse_score'"), 1);
    EXPECT_EQ(count("[GameServices] Signing in"), failing ? 1 : 0) << "signed out only when the first sign-in failed";
    EXPECT_EQ(count("[GameServices] Sign-in failed: the service is unavailable"), failing ? 1 : 0);
    EXPECT_TRUE((*Find(ui, "ButtonLeaderboardClose")).value("focused", false));
    EXPECT_TRUE(Shown(Last("press Escape\nframes 1\nui", "ui"), "UITitle"));
    EXPECT_FALSE(Shown(Ui(), "LeaderboardScreen"));
  }
}

// QUIT from a script ends the run there: no frame runs after the press.
TEST_F(Tour, QuitOnTheTitleEndsTheRun) {
  StartApp();
  const long before = Last("frames 3", "frame").get<long>();
  const std::vector<json> lines = Run("click ButtonAppQuit\nframes 1\nframes 30");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["frame"].get<long>(), before);
  EXPECT_EQ(lines[2]["frame"].get<long>(), before);
}

}  // namespace
}  // namespace wf
