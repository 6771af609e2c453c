// The analytics events as they land in analytics.jsonl: the local client's lines, the logger's
// overloads, and the events a real game writes through the Game scene.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "board/CellManager.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "core/LevelInfo.h"
#include "platform/SaveStore.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceSwitch.h"
#include "services/FirebaseManager.h"
#include "tests/support/SkipTutorial.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

using json = nlohmann::json;

// Reads the events back from the log file on disk instead of intercepting calls, so a test sees
// what a reader of the file would see. The local services are a shared instance, so they are reset
// before and after the test body.
class AnalyticsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LocalGameServices::Instance().Reset();
  }
  // Some tests point the save store at another folder, so it is closed and set back to _saveDir
  // before the base class tears down. Two game tests also call TearDown and SetUp by hand between
  // their cases.
  void TearDown() override {
    SaveStore::CloseAll();
    SaveStore::SetFolder(_saveDir);
    LocalGameServices::Instance().Reset();
    EngineTest::TearDown();
  }

  // Opens the file anew on each call while the writer may still be active, so a line shows up here
  // only once it has been flushed. If the file does not exist, the first getline fails and the
  // list is empty.
  std::vector<std::string> RawLines() const {
    std::vector<std::string> lines;
    std::ifstream in(_saveDir / LocalAnalytics::kFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // json::parse throws on a malformed line, so a broken line fails the test instead of being
  // skipped.
  std::vector<json> Events() const {
    std::vector<json> events;
    for (const std::string& line : RawLines()) events.push_back(json::parse(line));
    return events;
  }
  // Keeps file order. Events() returns a temporary that lives until the loop ends, so its elements
  // can be moved out.
  std::vector<json> EventsNamed(const std::string& name) const {
    std::vector<json> out;
    for (json& e : Events())
      if (e["name"] == name) out.push_back(std::move(e));
    return out;
  }
  // Matches the whole line, not a part of it. The comparison yields 0 or 1, which is added to the
  // count.
  int CountLog(const std::string& line) const {
    int n = 0;
    for (const auto& l : Debug::Recent()) n += l == line;
    return n;
  }
};

// ---- the local client ----

struct LineCase {
  const char* label;
  std::function<void()> log;
  json parameters;
};

// The file grows through the loop: after case i it holds i + 1 lines, and the last one belongs to
// the case just run.
TEST_F(AnalyticsTest, EveryOverloadWritesOneLineWithTypedParameters) {
  // This is 9007199254740993; as a double it would become 9007199254740992 and the comparison
  // would fail.
  const std::int64_t beyondDouble = (std::int64_t{1} << 53) + 1;  // a double would round it
  const std::vector<LineCase> cases = {
      {"no parameter", [] { AnalyticsClient::Active().LogEvent("plain"); }, json::array()},
      {"int64", [&] { AnalyticsClient::Active().LogEvent("e", "count", beyondDouble); },
       json::array({{{"name", "count"}, {"type", "int"}, {"value", beyondDouble}}})},
      {"negative int64", [] { AnalyticsClient::Active().LogEvent("e", "delta", std::int64_t{-42}); },
       json::array({{{"name", "delta"}, {"type", "int"}, {"value", -42}}})},
      {"double", [] { AnalyticsClient::Active().LogEvent("e", "ratio", 0.125); },
       json::array({{{"name", "ratio"}, {"type", "double"}, {"value", 0.125}}})},
      {"string with quotes", [] { AnalyticsClient::Active().LogEvent("e", "word", std::string("say \"hi\"\n")); },
       json::array({{{"name", "word"}, {"type", "string"}, {"value", "say \"hi\"\n"}}})},
      {"list, in order",
       [] {
         // The names are out of alphabetical order on purpose: JSON arrays compare element by
         // element, so a list sorted on the way would not match.
         AnalyticsClient::Active().LogEvent("e", {{"b", std::int64_t{1}}, {"a", 2.5}, {"c", std::string("x")}});
       },
       json::array({{{"name", "b"}, {"type", "int"}, {"value", 1}},
                    {{"name", "a"}, {"type", "double"}, {"value", 2.5}},
                    {{"name", "c"}, {"type", "string"}, {"value", "x"}}})},
  };
  // Moves the clock on first, so that a time left at zero could not pass the check against Now().
  Frames(3);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    cases[i].log();
    const std::vector<std::string> raw = RawLines();
    ASSERT_EQ(raw.size(), i + 1) << "one line per event, flushed at once";
    const json e = json::parse(raw.back());
    EXPECT_EQ(e["parameters"], cases[i].parameters);
    // Exact equality works because the number is written with enough digits to parse back to the
    // same double.
    EXPECT_EQ(e["time"].get<double>(), _engine->Now());
    // The fields read in a fixed order: time, name, parameters.
    const std::string& line = raw.back();
    // Order is checked on the raw text, since a parsed json object sorts its keys and loses it.
    // rfind with position 0 looks at the start of the line alone, which makes it a starts-with
    // test.
    EXPECT_EQ(line.rfind("{\"time\":", 0), 0u) << line;
    EXPECT_LT(line.find("\"name\":"), line.find("\"parameters\":")) << line;
    EXPECT_EQ(e.size(), 3u);
  }
  EXPECT_EQ(Events().front()["name"], "plain");
}

TEST_F(AnalyticsTest, WithoutAnEngineTheTimeIsZeroAndAnswersComeAtOnce) {
  Frames(2);
  // The clock has already advanced two frames, so the zero expected below cannot be the engine's
  // last time carried over.
  _engine.reset();
  AnalyticsClient::Active().LogEvent("offline", "n", std::int64_t{3});
  int status = -1;
  // With no engine there is no later frame to answer in, so the callback has to run inside this
  // call.
  LocalAnalytics::Instance().CheckAndFixDependencies([&](int s) { status = s; });
  EXPECT_EQ(status, AnalyticsClient::kAvailable);
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["time"], 0);
  EXPECT_EQ(events[0]["name"], "offline");
}

TEST_F(AnalyticsTest, TheSaveFolderIsCreatedWhenMissing) {
  SaveStore::CloseAll();
  // Two levels are missing, so creating just the last folder would not be enough. The file is then
  // opened by its full path, because RawLines looks in _saveDir.
  SaveStore::SetFolder(_saveDir / "deeper" / "still");
  AnalyticsClient::Active().LogEvent("nested");
  std::ifstream in(_saveDir / "deeper" / "still" / LocalAnalytics::kFileName);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(json::parse(line)["name"], "nested");
}

TEST_F(AnalyticsTest, AWriteFailureCostsOneLogLineAndLaterEventsStillLand) {
  // A plain file where the folder should be: neither the folder nor the log can be made.
  std::filesystem::create_directories(_saveDir);
  { std::ofstream(_saveDir / "blocked") << "x"; }
  SaveStore::CloseAll();
  SaveStore::SetFolder(_saveDir / "blocked");
  // Cleared after the folder change, so that the single line expected below can come from the
  // failed write alone.
  Debug::Clear();
  AnalyticsClient::Active().LogEvent("lost");
  const auto lines = Debug::Recent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("[Analytics] Could not write event 'lost'", 0), 0u) << lines[0];

  // The folder is usable again, and the next event is written without any reset. The file then
  // holds just 'kept': the lost event is dropped, not queued for later.
  SaveStore::SetFolder(_saveDir);
  AnalyticsClient::Active().LogEvent("kept");
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "kept");
}

TEST_F(AnalyticsTest, TheDependencyCheckAnswersAFrameLater) {
  struct Case {
    bool failing;
    int status;
    const char* name;
  };
  for (const Case c : {Case{false, AnalyticsClient::kAvailable, "Available"},
                       Case{true, AnalyticsClient::kUnavailableOther, "UnavailableOther"}}) {
    SCOPED_TRACE(c.name);
    ServiceSwitch::SetFailing(c.failing);
    // The callback holds references to these locals, so its answer must arrive before the
    // iteration ends. The counter checks the timing: 0 in the asking frame, 1 after the next, and
    // still 1 two frames later.
    int answers = 0, status = -1;
    AnalyticsClient::Active().CheckAndFixDependencies([&](int s) {
      ++answers;
      status = s;
    });
    EXPECT_EQ(answers, 0) << "not in the same frame";
    Frames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(AnalyticsClient::Active().StatusName(status), c.name);
    Frames(2);
    EXPECT_EQ(answers, 1) << "answered once";
  }
  // A status without a name of its own is shown with its number instead of failing.
  EXPECT_EQ(AnalyticsClient::Active().StatusName(97), "Unknown(97)");
  EXPECT_EQ(AnalyticsClient::Active().ParameterScore(), "score");
  EXPECT_EQ(FirebaseManager::ParameterScore(), "score");
}

// ---- the logger ----

TEST_F(AnalyticsTest, TheLoggerWidensItsParametersOnTheWay) {
  FirebaseManager* logger = FirebaseManager::Instance();
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(logger->_app, nullptr);
  struct Case {
    const char* label;
    std::function<void()> log;
    json parameters;
  };
  // The case's position gives its event name, 'a' to 'e'. The smallest int shows that the sign
  // survives widening to 64 bits, and 0.1f arrives as about 0.1000000015, which differs from the
  // double 0.1.
  const std::vector<Case> cases = {
      {"none", [&] { logger->LogEvent("a"); }, json::array()},
      {"int", [&] { logger->LogEvent("b", "score", std::numeric_limits<int>::min()); },
       json::array({{{"name", "score"}, {"type", "int"}, {"value", std::numeric_limits<int>::min()}}})},
      // The float's own value, widened: not the decimal it was written as.
      {"float", [&] { logger->LogEvent("c", "t", 0.1f); },
       json::array({{{"name", "t"}, {"type", "double"}, {"value", static_cast<double>(0.1f)}}})},
      {"string", [&] { logger->LogEvent("d", "mode", std::string("hard")); },
       json::array({{{"name", "mode"}, {"type", "string"}, {"value", "hard"}}})},
      {"list",
       [&] {
         logger->LogEvent("e", {{FirebaseManager::ParameterScore(), std::int64_t{9}}, {"game_time", 1.5}});
       },
       json::array(
           {{{"name", "score"}, {"type", "int"}, {"value", 9}}, {{"name", "game_time"}, {"type", "double"}, {"value", 1.5}}})},
  };
  // All cases log first and the file is read once afterwards, so the order of the lines is checked
  // too.
  for (const Case& c : cases) c.log();
  const auto events = Events();
  ASSERT_EQ(events.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    EXPECT_EQ(events[i]["name"], std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(events[i]["parameters"], cases[i].parameters);
  }
}

// ---- a real game ----

class AnalyticsGame : public AnalyticsTest {
 protected:
  // Loads the Game scene and passes the tutorial. The clock is read right after that, with no
  // frame in between, so _startTime is the moment play began and can be compared exactly with the
  // game_start event.
  void StartGame() {
    RegisterGame();
    _engine->LoadSceneNow("Game");
    Frames(1);
    test::SkipTutorial(*_engine);
    _startTime = _engine->Now();
    _game = GameManager::Instance();
    ASSERT_NE(_game, nullptr);
  }
  // Shrinks the countdown to less than one frame, so the single frame that follows uses it up.
  void SkipCountdown() {
    CellManager::Instance()->_initTime = 0.001f;
    Frames(1);
  }
  // Takes the threshold from the level table, so the tests follow a change of its values. The row
  // is used without a check, so the level must exist in the table.
  static std::int32_t TotalScore(int level) { return InitManager::Data()->GetRow<LevelInfo>(level)->totalScore(); }

  GameManager* _game = nullptr;
  double _startTime = 0;
};

TEST_F(AnalyticsGame, GameStartIsLoggedOncePerReset) {
  StartGame();
  Frames(5);
  auto starts = EventsNamed("game_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["parameters"], json::array());
  EXPECT_EQ(starts[0]["time"].get<double>(), _startTime) << "logged when the game started";

  _game->RestartGame();
  // Read after the restart but with no frame between, so it equals the clock value the event was
  // stamped with.
  const double restartTime = _engine->Now();
  Frames(3);
  starts = EventsNamed("game_start");
  ASSERT_EQ(starts.size(), 2u) << "a restart is a new game";
  EXPECT_EQ(starts[1]["time"].get<double>(), restartTime);
}

TEST_F(AnalyticsGame, LevelUpsCarryTheScoreAndThePlayedTime) {
  struct Case {
    const char* label;
    int scoreOfLevel;  // the score is set to this level's total …
    int offset;        // … plus this
    std::vector<std::string> expected;
  };
  // An event is named after the level reached: passing the total of level 1 logs levelup_2. In the
  // last case the score is 5 above the total of level 3, so levels 2, 3 and 4 follow.
  const std::vector<Case> cases = {
      {"just short", 1, -1, {}},
      {"exactly the first total", 1, 0, {"levelup_2"}},
      {"past three totals at once: one level a frame", 3, 5, {"levelup_2", "levelup_3", "levelup_4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Gives the case a new engine and an empty log. The framework's own SetUp came before the
    // loop, and its TearDown follows the last case.
    TearDown();
    SetUp();
    StartGame();
    SkipCountdown();
    const std::int32_t score = TotalScore(c.scoreOfLevel) + c.offset;
    _game->_score = score;
    std::vector<double> playedAfterFrame;
    // Six frames are more than the three level-ups need, so a surplus event would show. The i-th
    // level-up falls in the i-th frame, so its game_time must equal the played time noted after
    // that frame.
    for (int i = 0; i < 6; ++i) {
      Frames(1);
      playedAfterFrame.push_back(static_cast<double>(_game->_gameTime));
    }
    std::vector<std::string> names;
    for (const json& e : Events()) {
      const std::string name = e["name"];
      if (name.rfind("levelup_", 0) == 0) names.push_back(name);
    }
    ASSERT_EQ(names, c.expected);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const json e = EventsNamed(c.expected[i]).at(0);
      EXPECT_EQ(e["parameters"], json::array({{{"name", "score"}, {"type", "int"}, {"value", score}},
                                              {{"name", "game_time"}, {"type", "double"}, {"value", playedAfterFrame[i]}}}));
    }
  }
}

TEST_F(AnalyticsGame, GameOverCarriesTheFinalScoreOnce) {
  StartGame();
  SkipCountdown();
  // One point short of the first total, so no level-up can mix into the event list checked at the
  // end.
  _game->_score = TotalScore(1) - 1;
  // With a limit of zero the time has already run out, so the game ends in the frames that follow;
  // the spare ones would reveal a second game_over.
  _game->_gameTimeMax = 0;
  Frames(4);
  ASSERT_TRUE(_game->_isGameOver);
  const auto overs = EventsNamed("game_over");
  ASSERT_EQ(overs.size(), 1u);
  EXPECT_EQ(overs[0]["parameters"], json::array({{{"name", "score"}, {"type", "int"}, {"value", TotalScore(1) - 1}}}));
  std::vector<std::string> names;
  for (const json& e : Events()) names.push_back(e["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"game_start", "game_over"}));
}

TEST_F(AnalyticsGame, AFailedDependencyCheckIsReportedAndEventsStillArrive) {
  struct Case {
    bool failing;
    int lines;
  };
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.failing ? "failing" : "available");
    TearDown();
    SetUp();
    // Set before the game starts, so the dependency check made at start-up already meets it.
    ServiceSwitch::SetFailing(c.failing);
    StartGame();
    Frames(5);
    EXPECT_EQ(CountLog("Could not Initialize : UnavailableOther"), c.lines);
    int failures = 0;
    // Counts the report with any status, so a second line naming another status would be noticed
    // as well.
    for (const auto& l : Debug::Recent()) failures += l.rfind("Could not Initialize : ", 0) == 0;
    EXPECT_EQ(failures, c.lines);
    EXPECT_EQ(EventsNamed("game_start").size(), 1u);
    // The events are counted with no frame in between, so the restart must write its event within
    // the call.
    _game->RestartGame();
    EXPECT_EQ(EventsNamed("game_start").size(), 2u);
  }
}

TEST_F(AnalyticsGame, AfterTheLoggerIsDestroyedNoneIsAnsweredAndTheGameGoesOn) {
  StartGame();
  FirebaseManager* logger = FirebaseManager::Instance();
  ASSERT_NE(logger, nullptr);
  EXPECT_TRUE(logger->gameObject()->SurvivesLoad());
  // The destruction takes a frame to complete. The log is cleared after it, so the singleton
  // message must come from the Instance() call below, which returns null instead of building a new
  // logger.
  logger->gameObject()->Destroy();
  Frames(1);
  Debug::Clear();
  EXPECT_EQ(FirebaseManager::Instance(), nullptr);
  EXPECT_TRUE(Debug::Contains(
      "[Singleton] Instance 'FirebaseManager' already destroyed on application quit. Won't create again - returning null."));
  _game->RestartGame();
  Frames(2);
  EXPECT_EQ(EventsNamed("game_start").size(), 1u) << "nothing logs once the logger is gone";
}

}  // namespace
}  // namespace wf
