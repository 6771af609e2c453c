// The day's shared board: its seed and mode from the UTC day, the first finished daily game of a
// day counted and the later ones practice (no bests, no share), the streak of days in a row, the
// share line and the clipboard, and the ways in (the title's DAILY, --daily, the script's daily).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/script/ScriptRunner.h"
#include "core/DailyBoard.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/InitManager.h"
#include "core/Replay.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "save/RecordData.h"
#include "save/UserData.h"
#include "screens/UIGameMessage.h"
#include "screens/UIGameResult.h"
#include "screens/UIPanelTutorial.h"
#include "screens/UITitle.h"
#include "tests/support/SkipTutorial.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

using nlohmann::json;

// Shorthand that checks nothing, which lets the cases below name days that don't exist, such as 30
// February.
Date D(int i_year, int i_month, int i_day) { return Date{i_year, i_month, i_day}; }

// ---- the streak ----

struct StreakCase {
  const char* why;
  std::vector<Date> days;  // the days of the counted daily games
  Date today;
  int streak;
};

void PrintTo(const StreakCase& i_case, std::ostream* o_out) { *o_out << i_case.why; }

class DailyStreak : public ::testing::TestWithParam<StreakCase> {};

TEST_P(DailyStreak, CountsTheDaysInARowEndingTodayOrYesterday) {
  EXPECT_EQ(DailyBoard::Streak(GetParam().days, GetParam().today), GetParam().streak);
}

// Counting goes back from today, or from yesterday when today has no game yet. In "a gap, ending
// yesterday" today is 5 January and unplayed, so 4, 3, 2 and 1 January count, the missing 31
// December stops the run and 30 December is left out: 4.
INSTANTIATE_TEST_SUITE_P(
    Dates, DailyStreak,
    ::testing::Values(
        StreakCase{"no daily game", {}, D(2027, 1, 5), 0}, StreakCase{"today's only", {D(2027, 1, 5)}, D(2027, 1, 5), 1},
        StreakCase{"yesterday's stands until today ends", {D(2027, 1, 4)}, D(2027, 1, 5), 1},
        StreakCase{"the day before yesterday's has lapsed", {D(2027, 1, 3)}, D(2027, 1, 5), 0},
        StreakCase{"three in a row", {D(2027, 1, 3), D(2027, 1, 4), D(2027, 1, 5)}, D(2027, 1, 5), 3},
        StreakCase{
            "a gap ends the streak before it", {D(2027, 1, 1), D(2027, 1, 2), D(2027, 1, 4), D(2027, 1, 5)}, D(2027, 1, 5), 2},
        StreakCase{"a gap, ending yesterday",
                   {D(2026, 12, 30), D(2027, 1, 1), D(2027, 1, 2), D(2027, 1, 3), D(2027, 1, 4)},
                   D(2027, 1, 5),
                   4},
        StreakCase{"across the year's end, in any order", {D(2027, 1, 1), D(2026, 12, 30), D(2026, 12, 31)}, D(2027, 1, 1), 3},
        StreakCase{"across a leap day", {D(2028, 2, 28), D(2028, 2, 29), D(2028, 3, 1)}, D(2028, 3, 1), 3},
        StreakCase{"no 29 February in 2027", {D(2027, 2, 28), D(2027, 3, 1)}, D(2027, 3, 1), 2},
        StreakCase{"a day twice counts once", {D(2027, 1, 4), D(2027, 1, 5), D(2027, 1, 5)}, D(2027, 1, 5), 2},
        StreakCase{"a day after today (the clock set back) is passed over", {D(2027, 1, 4), D(2027, 1, 9)}, D(2027, 1, 5), 1},
        StreakCase{"a day that is none is passed over", {D(2027, 1, 4), D(2027, 2, 30)}, D(2027, 1, 5), 1}));

TEST(DailyBoardDates, RecordDatesReadBackAndNeighbouringDaysDifferByOne) {
  for (const Date& d : {D(2027, 1, 5), D(2026, 12, 31), D(2028, 2, 29)}) {
    // Records hold dates without padding, as 2027/1/5, while DateText gives 2027-01-05;
    // ParseRecordDate reads the first form back.
    const auto back = DailyBoard::ParseRecordDate(DailyBoard::RecordDateText(d));
    ASSERT_TRUE(back) << DailyBoard::RecordDateText(d);
    EXPECT_EQ(DailyBoard::DayNumber(*back), DailyBoard::DayNumber(d));
  }
  EXPECT_EQ(DailyBoard::DayNumber(D(1970, 1, 1)), 0);
  EXPECT_EQ(DailyBoard::DayNumber(D(2027, 1, 1)) - DailyBoard::DayNumber(D(2026, 12, 31)), 1);
  // 28 February to 1 March is two days in 2028, since the 29th lies between.
  EXPECT_EQ(DailyBoard::DayNumber(D(2028, 3, 1)) - DailyBoard::DayNumber(D(2028, 2, 28)), 2);
  EXPECT_EQ(DailyBoard::DateText(D(2027, 1, 5)), "2027-01-05");
  // The whole text has to be a real date in the record form: leftover characters at either end, a
  // space, a five-digit year and hyphens are all turned down.
  for (const char* bad : {"", "2027/1", "2027/2/30", "2027/13/1", "2027/1/5x", "x2027/1/5", "2027-1-5", "20270/1/5", "2027/ 1/5"})
    EXPECT_FALSE(DailyBoard::ParseRecordDate(bad)) << bad;
}

// The daily's day is the UTC one: in a zone fourteen hours ahead and in one twelve hours behind,
// at least one local date differs from the UTC date at any moment, and the day must not.
class DailyDay : public test::EngineTest {};

TEST_F(DailyDay, IsTheUtcDayInEveryTimeZone) {
  const char* old = std::getenv("TZ");
  const std::string kept = old ? old : "";
  int differed = 0;
  // POSIX zone texts count the offset westward, so AHEAD-14 is UTC+14 and BEHIND+12 is UTC-12. The
  // first is on the next date from 10:00 UTC on, the second on the previous date until 12:00 UTC,
  // so between them they cover the whole day. At 05:00 UTC, for example, they read 19:00 the same
  // day and 17:00 the day before.
  for (const char* zone : {"AHEAD-14", "BEHIND+12"}) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    // A fresh run per zone, begun after tzset has taken TZ in, so that the game deals its board
    // under that zone.
    NewRun();
    RegisterGame();
    GameManager::SetNextDaily(true);
    _engine->LoadSceneNow("Game");
    Frames(1);
    ASSERT_NE(GameManager::Instance(), nullptr);
    const std::string dealt = GameManager::Instance()->DailyDate();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    const Date day = Time::TodayUtc();
    const Date local = Time::Today();
    // A second may pass between the two readings: at midnight UTC the test reads again.
    if (utc.tm_hour == 23 && utc.tm_min == 59 && utc.tm_sec == 59) GTEST_SKIP() << "at the stroke of midnight";
    EXPECT_EQ(DailyBoard::DateText(day), DailyBoard::DateText(D(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday))) << zone;
    EXPECT_EQ(dealt, DailyBoard::DateText(day)) << zone;
    if (DailyBoard::DateText(local) != DailyBoard::DateText(day)) ++differed;
  }
  if (old) ::setenv("TZ", kept.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
  // Without a local date that differed from the UTC one, the loop would prove nothing about which
  // of them the game uses.
  EXPECT_GE(differed, 1);
}

// The day's seed is fixed for good (every build and the server must deal a day alike): the
// committed daily replay was dealt from its day's seed as this build computes it.
TEST(DailyCorpus, TheDailyReplayWasDealtFromItsDaysSeed) {
  const std::filesystem::path file = std::filesystem::path(WORDFUSE_TEST_SOURCE_DIR) / "replays" /
                                     "daily-2027-01-05-200cpm-0.9.wfr";
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const auto replay = Replay::Decode(bytes);
  ASSERT_TRUE(replay) << file;
  EXPECT_EQ(replay->mode, kModeDaily);
  EXPECT_EQ(replay->date, "2027-01-05");
  // The seed on the left was stored when the game was recorded, so a change to what DailySeed
  // works out for this day shows up here.
  EXPECT_EQ(replay->seed, DailySeed(replay->date));
}

// ---- the share line ----

TEST(DailyShare, TheLineGroupsThousandsAndLeavesOutWhatIsUnknown) {
  // The accuracy is a share and the speed is rounded: 0.96 reads 96%, 212.4 reads 212/m and 99.5
  // reads 100/m. A negative accuracy means unknown and drops its part, while a speed of 0 is still
  // written.
  EXPECT_EQ(UIGameResult::ShareLine("2027-01-05", 1234, 9, 0.96f, 212.4f),
            "Wordfuse daily 2027-01-05 \u00b7 1,234 pts \u00b7 Lv.9 \u00b7 96% \u00b7 212/m");
  EXPECT_EQ(UIGameResult::ShareLine("2027-01-06", 1234567, 20, 1.0f, 99.5f),
            "Wordfuse daily 2027-01-06 \u00b7 1,234,567 pts \u00b7 Lv.20 \u00b7 100% \u00b7 100/m");
  EXPECT_EQ(UIGameResult::ShareLine("2027-01-07", 0, 1, -1.0f, 0.0f),
            "Wordfuse daily 2027-01-07 \u00b7 0 pts \u00b7 Lv.1 \u00b7 0/m");
}

// ---- games on the day's board ----

class DailyGame : public test::EngineTest {
 protected:
  // The engine the base sets up is replaced by one with a fixed date, so results don't depend on
  // the day the tests run.
  void SetUp() override {
    EngineTest::SetUp();
    Run("2027-01-05");
  }
  void Run(const std::string& i_date) {
    // The old engine goes before the new one is made. The save folder is left as it is, so a
    // second Run in a test acts as starting the app again on the same saves.
    _engine.reset();
    NewRun(7, 1.0 / 60, i_date);
    RegisterGame();
  }
  GameManager& Open(bool i_isDaily) {
    // Set for both values and before the load, because the game screen takes its kind of board
    // from this request as it opens.
    GameManager::SetNextDaily(i_isDaily);
    _engine->LoadSceneNow("Game");
    Frames(1);
    GameManager* game = GameManager::Instance();
    EXPECT_NE(game, nullptr);
    test::SkipTutorial(*_engine);
    return *game;
  }
  // Plays past the start countdown, then runs the clock out; the result panel is up after.
  void Finish(GameManager& io_game, std::int32_t i_score) {
    // At 60 frames a second 260 frames are about 4.3 seconds, enough to get past the countdown.
    // Setting the game time to its maximum then lets the game end by its own rules, and the next 2
    // seconds bring up the result panel.
    Frames(260);
    io_game._score = i_score;
    io_game._gameTime = io_game._gameTimeMax;
    Frames(120);
    ASSERT_TRUE(io_game._isGameOver);
  }
  // Mode and date of each record in stored order, which is by rank, best score first; empty when
  // there is no record data.
  std::vector<std::pair<std::string, std::string>> Records() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (const RecordData* r = InitManager::GetRecordData())
      for (const RecordItem& i : r->_listRecord) out.emplace_back(i._mode, i._date);
    return out;
  }
  // As the player does: the how-to-play's START, which starts the game.
  void CloseTutorial() {
    UIPanelTutorial* tutorial = FindObjectOfType<UIPanelTutorial>();
    ASSERT_NE(tutorial, nullptr);
    tutorial->OnClickClose();
    Frames(30);
  }
  std::string Message() const {
    const UIGameMessage* m = FindObjectOfType<UIGameMessage>();
    return m && m->_textMessage ? m->_textMessage->GetText() : "";
  }
};

TEST_F(DailyGame, EveryPlayerOfTheDayIsDealtTheSameBoardAndTheNextDayAnother) {
  std::vector<std::uint64_t> hashes, seeds;
  // The repeated date stands for two players on one day, the third entry for the day after.
  for (const char* date : {"2027-01-05", "2027-01-05", "2027-01-06"}) {
    Run(date);
    GameManager& game = Open(true);
    EXPECT_TRUE(game.IsDailyBoard());
    EXPECT_EQ(game._curMode, kModeDaily);
    EXPECT_EQ(game.DailyDate(), date);
    EXPECT_EQ(game.CurReplay().seed, DailySeed(date));
    EXPECT_EQ(game.CurReplay().date, date);
    EXPECT_EQ(game.CurReplay().mode, kModeDaily);
    while (game.CurReplay().hashes.empty()) Frames(1);
    // The first hash enters the replay some frames in, hence the wait above. Equal first hashes
    // are taken as the same deal, so boards need not be compared piece by piece.
    hashes.push_back(game.CurReplay().hashes[0].hash);
    seeds.push_back(game.CurReplay().seed);
    // Leaves no unfinished game for the next run to resume.
    _engine.reset();
    std::filesystem::remove_all(_saveDir);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
  EXPECT_NE(seeds[1], seeds[2]);
  EXPECT_NE(hashes[1], hashes[2]);
}

TEST_F(DailyGame, TheFirstFinishedGameCountsAndTheNextPlaysAsPracticeWithoutBests) {
  GameManager& game = Open(true);
  Finish(game, 120);
  EXPECT_EQ(Records(), (std::vector<std::pair<std::string, std::string>>{{"daily", "2027/1/5"}}));
  EXPECT_EQ(InitManager::GetUserData()->Score(), 120) << "a counted daily game sets bests like any game";
  UIGameResult* result = FindObjectOfType<UIGameResult>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->_textDaily->GetText(), "DAILY 2027-01-05 \u00b7 the day's result");
  EXPECT_TRUE(result->_objShare->IsActiveInHierarchy());

  // Again from the result panel: the same board, as practice, and it says so.
  result->OnClickRestart();
  // The restart stays on the same screen, so game and result go on being valid and show the second
  // game.
  Frames(30);
  CloseTutorial();
  EXPECT_EQ(game._curMode, kModePractice);
  // Its replay stays the day's board: dealt from the day's seed alone, as a re-run deals it (a
  // practice header would lean the re-run's words to practised letters), and one a day ranks.
  EXPECT_EQ(game.CurReplay().mode, kModeDaily);
  EXPECT_EQ(game.CurReplay().seed, DailySeed("2027-01-05"));
  EXPECT_EQ(Message(), "Practice");
  Finish(game, 500);
  // The practice game is recorded too: its 500 ranks above the counted 120, yet the best stays
  // 120.
  EXPECT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[0], (std::pair<std::string, std::string>{"practice", "2027/1/5"})) << "the higher score ranks first";
  EXPECT_EQ(InitManager::GetUserData()->Score(), 120) << "practice beats no best";
  EXPECT_EQ(result->_textDaily->GetText(), "PRACTICE \u00b7 the daily of 2027-01-05 already counts");
  EXPECT_FALSE(result->_objShare->IsActiveInHierarchy());
  // The day after has no record yet, so its daily is still open; for the 5th the practice record
  // adds nothing to the streak, which stays 1.
  EXPECT_FALSE(DailyBoard::IsPlayed(*InitManager::GetRecordData(), D(2027, 1, 6)));
  EXPECT_EQ(DailyBoard::Streak(*InitManager::GetRecordData(), D(2027, 1, 5)), 1);
}

TEST_F(DailyGame, AGameScreenOpenedOtherwiseIsANormalGame) {
  _engine->LoadSceneNow("Game");
  Frames(1);
  GameManager& again = *GameManager::Instance();
  EXPECT_EQ(again._curMode, kModeNormal);
  EXPECT_NE(again.CurReplay().seed, DailySeed("2027-01-05"));
  CloseTutorial();
  EXPECT_EQ(Message(), "GameStart");
  EXPECT_FALSE(again.IsDailyBoard());
  Finish(again, 10);
  const UIGameResult* result = FindObjectOfType<UIGameResult>();
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->_objDaily->IsActiveInHierarchy());
}

TEST_F(DailyGame, AnUnfinishedGameComesBackFirstAndTheDayWaits) {
  GameManager& first = Open(false);
  // 300 frames are 5 seconds, so there is a game under way to keep. The next Run reads the
  // snapshot from the same folder.
  Frames(300);
  ASSERT_TRUE(first.SaveSnapshot());
  Run("2027-01-05");
  Debug::Clear();
  GameManager& resumed = Open(true);
  EXPECT_FALSE(resumed.IsDailyBoard());
  EXPECT_EQ(resumed._curMode, kModeNormal);
  EXPECT_TRUE(Debug::Contains("Daily : an unfinished game comes back first; the day's board waits"));
}

// ---- the ways in, and the clipboard ----

std::vector<json> Answers(const std::string& i_out) {
  std::vector<json> out;
  std::istringstream lines(i_out);
  for (std::string line; std::getline(lines, line);) out.push_back(json::parse(line));
  return out;
}

TEST_F(DailyGame, TheScriptsDailyStartsTheDayAndClipboardAnswersTheShareLine) {
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  RegisterGameCommands(runner);
  ASSERT_EQ(runner.RunLine("daily"), "");
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  test::SkipTutorial(*_engine);
  Finish(*game, 1234);
  ASSERT_EQ(runner.RunLine("clipboard"), "");
  ASSERT_EQ(runner.RunLine("click ButtonShare"), "");
  ASSERT_EQ(runner.RunLine("clipboard"), "");
  const auto answers = Answers(out.str());
  // One answer per command: daily, clipboard, click, clipboard, so the copied line is in the
  // fourth.
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0], (json{{"daily", "2027-01-05"}, {"mode", "daily"}, {"seed", DailySeed("2027-01-05")}}));
  EXPECT_EQ(answers[1], (json{{"clipboard", ""}})) << "nothing copied before the button";
  const std::string line = answers[3].at("clipboard");
  // Checked up to the level alone, since the rest depends on how the game went; the score 1234 set
  // in Finish reads 1,234.
  EXPECT_EQ(line.rfind("Wordfuse daily 2027-01-05 \u00b7 1,234 pts \u00b7 Lv.", 0), 0u) << line;
  EXPECT_EQ(runner.RunLine("daily now"), "daily takes no arguments");
}

TEST_F(DailyGame, TheTitlesDailyOpensTheDayAndItsLineShowsTheStreak) {
  InitManager::Init();
  RecordData* records = InitManager::GetRecordData();
  ASSERT_NE(records, nullptr);
  // 3 and 4 January are daily games and the 5th, which is today here, is a normal one. It doesn't
  // count, so the streak is 2, ends yesterday and still asks for today's game.
  records->AddNewData(50, 100, 300, 0.9f, InputMethod::Keyboard, "", "daily", "2027/1/3");
  records->AddNewData(60, 100, 300, 0.9f, InputMethod::Keyboard, "", "daily", "2027/1/4");
  records->AddNewData(70, 100, 300, 0.9f, InputMethod::Keyboard, "", "normal", "2027/1/5");
  _engine->LoadSceneNow("Title");
  Frames(2);
  const UITitle* title = FindObjectOfType<UITitle>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->_textStreak->GetText(), "2 days, play today");
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  RegisterGameCommands(runner);
  ASSERT_EQ(runner.RunLine("click ButtonDaily"), "");
  // The click changes the scene over some frames; this gives it up to 60, one second, and the
  // ASSERT below catches a title that never opens the game.
  for (int i = 0; i < 60 && !GameManager::Instance(); ++i) Frames(1);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_TRUE(GameManager::Instance()->IsDailyBoard());
  EXPECT_EQ(GameManager::Instance()->_curMode, kModeDaily);
  EXPECT_EQ(UITitle::StreakText(0, false), "today's board");
  // The flag says whether today is already counted: then the hint to play today is dropped. One
  // day takes the singular.
  EXPECT_EQ(UITitle::StreakText(1, true), "1 day in a row");
}

TEST(DailyCommandLine, DailyOpensTheDaysBoardThroughTheTitle) {
  Debug::SetEcho(false);
  Debug::Clear();
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("wf-daily-cli-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunApp({"--headless", "--daily", "--date", "2027-01-05", "--frames", "120", "--save-dir", dir.string(), "--data-dir",
                    WORDFUSE_TEST_DATA_DIR},
                   nullptr),
            0);
  ::testing::internal::GetCapturedStdout();
  // The whole run happens inside RunApp, so its debug log is what remains to show that the board
  // was opened as the counted daily.
  EXPECT_TRUE(Debug::Contains("Daily : 2027-01-05 as daily"));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST(DailyCommandLine, DailyTakesNoOtherSceneNorTheBot) {
  EXPECT_TRUE(ParseCommandLine({"--daily"}).daily);
  EXPECT_TRUE(ParseCommandLine({"--daily"}).error.empty());
  // --scene is refused even with Title, the screen --daily goes through anyway.
  EXPECT_FALSE(ParseCommandLine({"--daily", "--scene", "Title"}).error.empty());
  EXPECT_FALSE(ParseCommandLine({"--daily", "--autoplay", "200"}).error.empty());
}

}  // namespace
}  // namespace wf
