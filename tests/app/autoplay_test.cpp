// The bot: a headless run of its games prints the same lines for the same seed, with the fixed
// keys; it scores at a fair speed and never with every word wrong; the script command plays it;
// and in attract mode a player's key or click leaves it for good.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/bot/Autoplay.h"
#include "save/TrophyData.h"
#include "app/CommandLine.h"
#include "app/script/ScriptRunner.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "screens/UIInputPanel.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the app headless on a fresh save folder and answers its standard output as JSON lines.
std::vector<json> BotRun(const std::vector<std::string>& i_extra) {
  // The process id keeps parallel test processes apart and the serial keeps calls apart, so each
  // run starts without saved records and the counts below begin at 1.
  static int serial = 0;
  const fs::path dir = fs::path(::testing::TempDir()) / ("wf-bot-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
  fs::remove_all(dir);
  std::vector<std::string> args = {"--headless",           "--save-dir", dir.string(), "--data-dir",
                                   WORDFUSE_TEST_DATA_DIR, "--dt",       "0.05"};
  // The extra options follow the fixed ones, so a test names only what it is about.
  args.insert(args.end(), i_extra.begin(), i_extra.end());
  Debug::SetEcho(false);
  ::testing::internal::CaptureStdout();
  const int status = RunApp(args, nullptr);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  std::vector<json> lines;
  std::istringstream in(out);
  // Each line has to be JSON by itself: json::parse throws on anything else, and the test fails.
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  // With an error code the clean-up cannot throw, so a folder that will not go does not fail the
  // test.
  std::error_code ec;
  fs::remove_all(dir, ec);
  return lines;
}

// Runs the same arguments twice, each time on a new folder, and compares whole lines. Anything in
// the output that depended on the wall clock or on an earlier save would break the equality.
TEST(AutoplayRun, TheSameSeedPrintsTheSameLinesWithTheFixedKeys) {
  const std::vector<std::string> args = {"--autoplay", "200:0.95", "--games", "2", "--seed", "11"};
  const std::vector<json> first = BotRun(args);
  // Stops here on a wrong count, because first[0] is read further down.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(BotRun(args), first);
  for (std::size_t i = 0; i < first.size(); ++i) {
    std::vector<std::string> keys;
    // The JSON object iterates its keys in sorted order, so the expected list is alphabetical
    // whatever order the app printed them in.
    for (const auto& [key, value] : first[i].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"gameTime", "level", "records", "score", "seed", "totalChar", "words"}));
    // Each game of the run has its own seed, and leaves one record more.
    EXPECT_EQ(first[i]["seed"], 11 + i);
    // Both games share one save folder, so the count goes 1, then 2.
    EXPECT_EQ(first[i]["records"], i + 1);
    EXPECT_GE(first[i]["gameTime"].get<double>(), 300.0);
  }
  // Another seed deals other words.
  EXPECT_NE(BotRun({"--autoplay", "200:0.95", "--games", "1", "--seed", "12"})[0]["totalChar"], first[0]["totalChar"]);
}

// The two runs share a seed and each plays one game, the number used when --games is left out.
TEST(AutoplayRun, AtAFairSpeedItScoresAndLevelsUpAndWithEveryWordWrongNothing) {
  const std::vector<json> fair = BotRun({"--autoplay", "200", "--seed", "3"});
  ASSERT_EQ(fair.size(), 1u);
  EXPECT_GT(fair[0]["score"].get<int>(), 0);
  EXPECT_GE(fair[0]["level"].get<int>(), 2);
  EXPECT_GT(fair[0]["words"].get<int>(), 0);

  // The share after the colon is 0, so no word is right. The game must still reach its end and
  // leave its record, with the level where it began.
  const std::vector<json> wrong = BotRun({"--autoplay", "300:0", "--seed", "3"});
  ASSERT_EQ(wrong.size(), 1u);
  EXPECT_EQ(wrong[0]["score"], 0);
  EXPECT_EQ(wrong[0]["words"], 0);
  EXPECT_EQ(wrong[0]["totalChar"], 0);
  EXPECT_EQ(wrong[0]["level"], 1);
  EXPECT_EQ(wrong[0]["records"], 1);
}

// One refused set of arguments; the text is printed when the case fails.
struct BadOption {
  std::vector<std::string> args;
  const char* why;
};

class AutoplayOptionRefused : public ::testing::TestWithParam<BadOption> {};

// Only the parser runs here, so a bad option has to show up as text in error, without starting the
// app.
TEST_P(AutoplayOptionRefused, WithAMessage) { EXPECT_NE(ParseCommandLine(GetParam().args).error, "") << GetParam().why; }

// The numeric cases sit just outside the accepted ranges: speed 1 to 2000, share 0 to 1, games 1
// to 100000. "nan" needs its own case because comparisons such as below 1 or above 2000 are both
// false for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayOptionRefused,
    ::testing::Values(BadOption{{"--autoplay", "0"}, "no speed"}, BadOption{{"--autoplay", "2001"}, "faster than 2000"},
                      BadOption{{"--autoplay", "200:1.01"}, "more than every word"},
                      BadOption{{"--autoplay", "200:-0.1"}, "a share below none"}, BadOption{{"--autoplay", "200:"}, "no share"},
                      BadOption{{"--autoplay", "fast"}, "not a number"}, BadOption{{"--autoplay", "nan"}, "not a number"},
                      BadOption{{"--autoplay"}, "no value"}, BadOption{{"--autoplay", "200", "--games", "0"}, "no games"},
                      BadOption{{"--autoplay", "200", "--games", "100001"}, "too many games"},
                      BadOption{{"--games", "3"}, "games without the bot"}));

TEST(AutoplayOption, AcceptsTheEdgesOfItsRanges) {
  // Both ends of the speed and of the share, joined with the largest number of games; the smallest
  // follows below.
  for (const char* speed : {"1", "2000", "2000:0", "1:1", "80:0.95"}) {
    const CommandLine cl = ParseCommandLine({"--autoplay", speed, "--games", "100000"});
    EXPECT_EQ(cl.error, "") << speed;
    EXPECT_TRUE(cl.autoplay);
  }
  const CommandLine cl = ParseCommandLine({"--autoplay", "80:0.25", "--games", "1"});
  EXPECT_EQ(cl.autoplayCpm, 80);
  // 0.25 has an exact binary form, so comparing with == is sound here.
  EXPECT_EQ(cl.autoplayAccuracy, 0.25);
  EXPECT_EQ(cl.games, 1);
  // Leaving out the share means every word is right.
  EXPECT_EQ(ParseCommandLine({"--autoplay", "120"}).autoplayAccuracy, 1);
}

// Starts at the title, so the bot has to find its own way into a game before a test can look at
// its typing.
class AutoplayInGame : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterGame();
    _engine->QueueScene("Title");
  }
  // Runs frames until the bot has typed in a running game (it walks there from the title).
  void UntilTheBotTypes() {
    // At most 1800 frames, thirty seconds at sixty frames a second, so a stuck bot fails the test
    // instead of hanging it.
    for (int i = 0; i < 60 * 30; ++i) {
      Frames(1);
      // There may be no game manager yet while the bot is still on the way from the title.
      const GameManager* g = GameManager::Instance();
      if (g && g->_totalChar > 0) return;
    }
    // FAIL returns from this helper only; the calling test carries on with its next line.
    FAIL() << "the bot never typed a word the game took";
  }
  static std::string TypedLine() {
    const UIInputPanel* panel = FindObjectOfType<UIInputPanel>();
    // Without a panel or a text field the answer is "?", so the comparison before and after still
    // has two values.
    return panel && panel->_textInput ? panel->_textInput->GetText() : "?";
  }
};

struct PlayerInput {
  PlatformEvent event;
  const char* what;
};

// GoogleTest finds this function by the argument's type and prints the label instead of the bytes
// of the struct.
void PrintTo(const PlayerInput& i_input, std::ostream* o_out) { *o_out << i_input.what; }

class AutoplayAttractMode : public AutoplayInGame, public ::testing::WithParamInterface<PlayerInput> {};

TEST_P(AutoplayAttractMode, APlayersInputLeavesItForGood) {
  Autoplay* bot = BuildAutoplay(300, 1, 5);
  // Must be set by the test: a bot left as built plays on through input, which
  // WithoutAttractModeInputDoesNotStopIt checks.
  bot->_isLeaveOnInput = true;
  UntilTheBotTypes();
  // Its own presses never count as the player's.
  ASSERT_FALSE(bot->IsLeft());
  _engine->Inject(GetParam().event);
  Frames(1);
  PlatformEvent up = GetParam().event;
  up.type = PlatformEvent::Type::PointerUp;
  // A press gets its release one frame later, so the pointer is not left held down. Text and key
  // cases have nothing to release.
  if (GetParam().event.type == PlatformEvent::Type::PointerDown) _engine->Inject(up);
  Frames(1);
  EXPECT_TRUE(bot->IsLeft()) << GetParam().what;
  const GameManager* g = GameManager::Instance();
  ASSERT_NE(g, nullptr);
  const std::int32_t chars = g->_totalChar;
  const std::string line = TypedLine();
  // Five seconds of frames, the same span in which the bot without attract mode is shown to score
  // more characters. The line is compared too, because letters typed but not submitted would not
  // change the total.
  Frames(60 * 5);
  EXPECT_EQ(g->_totalChar, chars) << GetParam().what;
  EXPECT_EQ(TypedLine(), line) << GetParam().what;
}

PlayerInput TextInput() {
  PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Text);
  e.text = "q";
  return {e, "a letter typed"};
}
PlayerInput KeyInput() {
  PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Key);
  e.key = KeyCode::Backspace;
  return {e, "Backspace"};
}

// One case for each way a player can act: text, a key without text, and the pointer.
INSTANTIATE_TEST_SUITE_P(Inputs, AutoplayAttractMode,
                         ::testing::Values(TextInput(), KeyInput(),
                                           PlayerInput{PlatformEvent::Pointer(PlatformEvent::Type::PointerDown, {360, 300}),
                                                       "a click on the board"}));

// The counterpart of APlayersInputLeavesItForGood: the same bot and the same letter, with leaving
// on input not set.
TEST_F(AutoplayInGame, WithoutAttractModeInputDoesNotStopIt) {
  Autoplay* bot = BuildAutoplay(300, 1, 5);
  UntilTheBotTypes();
  PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Text);
  e.text = "q";
  _engine->Inject(e);
  Frames(2);
  EXPECT_FALSE(bot->IsLeft());
  const std::int32_t chars = GameManager::Instance()->_totalChar;
  Frames(60 * 5);
  EXPECT_GT(GameManager::Instance()->_totalChar, chars);
}

TEST_F(AutoplayInGame, InAttractModeItsGamesLeaveThePlayersRecordsBestsScoresAndUnfinishedGameAlone) {
  // The player's unfinished game, kept from an earlier visit to the game screen.
  Frames(1);
  _engine->LoadSceneNow("Game");
  Frames(1);
  GameManager::Instance()->_totalChar = 77;
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  const SaveSettings board{"board.dat"};
  ASSERT_TRUE(SaveStore::Load("saved", false, board));
  _engine->LoadSceneNow("Title");
  Frames(1);
  Debug::Clear();

  Autoplay* bot = BuildAutoplay(600, 1, 5);
  bot->SetAttractMode(true);
  UntilTheBotTypes();
  GameManager* g = GameManager::Instance();
  ASSERT_NE(g, nullptr);
  EXPECT_LT(g->_totalChar, 77) << "the bot's show starts afresh: the player's game waits for the player";
  // The show sent to the background saves nothing over the player's game (the bot resumes it).
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  for (int i = 0; i < 60 * 120 && g->_score == 0; ++i) Frames(1);
  ASSERT_GT(g->_score, 0);
  Frames(60 * 6);  // past a save's five seconds of play
  g->_gameTimeMax = g->_gameTime;
  for (int i = 0; i < 60 * 10 && bot->GamesPlayed() == 0; ++i) Frames(1);
  ASSERT_EQ(bot->GamesPlayed(), 1) << "the show ended and the bot went on to the next";
  Frames(2);

  EXPECT_EQ(InitManager::GetRecordData()->Count(), 0) << "no record";
  EXPECT_FALSE(std::filesystem::exists(_saveDir / "rec.dat"));
  EXPECT_EQ(InitManager::GetUserData()->Score(), 0) << "no best";
  EXPECT_FALSE(std::filesystem::exists(_saveDir / "usr.dat"));
  EXPECT_FALSE(Debug::Contains("Reported score successfully") || Debug::Contains("Failed to report score"))
      << "no score for the leaderboard";
  EXPECT_TRUE(SaveStore::Load("saved", false, board)) << "the player's snapshot stands";
  EXPECT_EQ(SaveStore::Load("totalchar", 0, board), 77);

  // The player takes over: the next visit to the game screen is the player's own game.
  _engine->Inject(TextInput().event);
  Frames(1);
  ASSERT_TRUE(bot->IsLeft());
  _engine->LoadSceneNow("Game");
  Frames(1);
  EXPECT_FALSE(GameManager::Instance()->_isDemoGame);
  EXPECT_EQ(GameManager::Instance()->_totalChar, 77) << "resumed";
}

TEST_F(AutoplayInGame, TheScriptCommandPlaysAWholeGameAndReportsIt) {
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  RegisterGameCommands(runner);
  // RunLine answers an empty string on success and a message on failure, which the last two checks
  // rely on.
  ASSERT_EQ(runner.RunLine("autoplay 700 250:0.9"), "");
  const json answer = json::parse(out.str());
  EXPECT_EQ(answer["done"], "autoplay");
  ASSERT_EQ(answer["games"].size(), 1u);
  EXPECT_EQ(answer["games"][0]["records"], 1);
  EXPECT_GT(answer["games"][0]["score"].get<int>(), 0);
  // Between commands the bot rests: the game waits on the next game's tutorial.
  const GameManager* g = GameManager::Instance();
  ASSERT_NE(g, nullptr);
  const std::int32_t chars = g->_totalChar;
  // Three seconds without a command: a bot still at work would raise the total.
  Frames(60 * 3);
  EXPECT_EQ(g->_totalChar, chars);
  // 5000 is above the command line's limit of 2000, and the script command refuses it as well; so
  // it does a call without arguments.
  EXPECT_NE(runner.RunLine("autoplay 1 5000"), "");
  EXPECT_NE(runner.RunLine("autoplay"), "");
}

}  // namespace
}  // namespace wf

namespace wf {
namespace {

// A headless bot game is a real game with a record, but no game of the player's: whatever it
// clears wins no trophy, while the record count the trophies keep moves past its record.
TEST_F(AutoplayInGame, ItsGamesWinNoTrophy) {
  BuildAutoplay(600, 1, 5);
  UntilTheBotTypes();
  const GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->_isBotGame);
  for (int i = 0; i < 60 * 60 && game->_trophyFigures.chains == 0; ++i) Frames(1);
  ASSERT_GT(game->_trophyFigures.chains, 0) << "the bot cleared no chain";
  EXPECT_TRUE(game->_listTrophyWon.empty());
  EXPECT_FALSE(TrophyData::Shared().IsUnlocked(static_cast<std::size_t>(Trophies::IndexOf("first_chain"))));
}

}  // namespace
}  // namespace wf
