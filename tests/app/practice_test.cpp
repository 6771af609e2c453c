// Practice: its boards lean to the practised letters (far more of their words hold one than a
// normal game's do, over seeded games), the letters come from the stats once they know five
// slow ones and ride in the seed, the replay of a practice game verifies, and practice keeps
// its own records, no snapshot and no bests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/ReplayCheck.h"
#include "board/CellManager.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "core/Practice.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "save/RecordData.h"
#include "save/ReplayStore.h"
#include "screens/UIGameMenuBar.h"
#include "tests/support/SkipTutorial.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(PracticeSeed, TheLettersRideInTheSeedAndTheDrawKeepsTheRest) {
  const std::uint64_t draw = 0x123456789abcdefull;
  const std::uint64_t seed = PracticeSeed(draw, "TEHRA");
  EXPECT_EQ(PracticeLetters(seed), "TEHRA");
  EXPECT_EQ(seed & ((1ull << 39) - 1), draw & ((1ull << 39) - 1));
  // Too few, repeated or no letters: the default fills up.
  EXPECT_EQ(PracticeLetters(PracticeSeed(draw, "TT")), "TQZXJ");
  EXPECT_EQ(PracticeLetters(PracticeSeed(draw, "")), std::string(kPracticeDefault));
  EXPECT_EQ(PracticeLetters(PracticeSeed(draw, "a-b")), std::string(kPracticeDefault));
}

class Practice : public test::EngineTest {
 protected:
  // The words of the first board a game of the mode deals from the seed.
  std::vector<std::string> FirstBoard(std::string_view i_mode, std::uint64_t i_seed) {
    _engine.reset();
    fs::remove_all(_saveDir);
    NewRun();
    RegisterGame();
    GameManager::SetNextMode(i_mode);
    GameManager::SetNextSeed(i_seed);
    _engine->LoadSceneNow("Game");
    Frames(1);
    test::SkipTutorial(*_engine);
    CellManager::Instance()->_initTime = 0.001f;
    Frames(2);
    std::vector<std::string> words;
    for (const auto& ref : GameManager::Instance()->_listBlock)
      if (const WordBlock* b = ref.Get(); b && b->_word) words.push_back(b->_word->_word);
    return words;
  }
};

TEST_F(Practice, ItsBoardsHoldThePractisedLettersFarMoreOftenThanANormalGames) {
  const std::string letters(kPracticeDefault);
  int practiceWith = 0, practiceAll = 0, normalWith = 0, normalAll = 0;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    // The same seeds both ways: a given seed holds the letters, as a replay's does.
    for (const std::string& w : FirstBoard(kModePractice, PracticeSeed(seed, letters))) {
      ++practiceAll;
      practiceWith += HasAnyLetter(w, letters);
    }
    EXPECT_EQ(GameManager::Instance()->PracticeLettersNow(), letters);
    for (const std::string& w : FirstBoard(kModeNormal, PracticeSeed(seed, letters))) {
      ++normalAll;
      normalWith += HasAnyLetter(w, letters);
    }
    EXPECT_EQ(GameManager::Instance()->PracticeLettersNow(), "");
  }
  ASSERT_GT(practiceAll, 100);
  ASSERT_GT(normalAll, 100);
  const double practiceShare = static_cast<double>(practiceWith) / practiceAll;
  const double normalShare = static_cast<double>(normalWith) / normalAll;
  RecordProperty("practiceShare", std::to_string(practiceShare));
  RecordProperty("normalShare", std::to_string(normalShare));
  // Measured: 0.65 against 0.15 (QZXJK over twelve seeds).
  EXPECT_GT(practiceShare, 3 * normalShare) << practiceShare << " against " << normalShare;
  EXPECT_GT(practiceShare - normalShare, 0.3) << practiceShare << " against " << normalShare;
}

TEST_F(Practice, ItPractisesTheStatsSlowestLettersAndLeavesTheUnfinishedGameAlone) {
  {
    StatsData stats;
    stats.Begin(0);
    RecordData records;
    records.AddNewData(1, 10, 10, 1.0f, InputMethod::Keyboard);
    GameFigures f;
    f.method = InputMethod::Keyboard;
    const std::string slow = "WVUTSR";  // slowest first, then five quick letters
    for (std::size_t i = 0; i < slow.size(); ++i) {
      f.counts.letterCount[static_cast<std::size_t>(slow[i] - 'A')] = 10;
      f.counts.letterTime[static_cast<std::size_t>(slow[i] - 'A')] = 10.0f - static_cast<float>(i);
    }
    for (const char c : std::string("ABCDE")) f.counts.letterCount[static_cast<std::size_t>(c - 'A')] = 10;
    ASSERT_TRUE(stats.TakeGame(f, records));
    SaveStore::CloseAll();
  }
  _engine.reset();
  NewRun();
  RegisterGame();
  GameManager::SetNextMode(kModePractice);
  _engine->LoadSceneNow("Game");
  Frames(1);
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->PracticeLettersNow(), "WVUTS");
  EXPECT_EQ(PracticeLetters(game->CurReplay().seed), "WVUTS");
  EXPECT_EQ(game->CurReplay().mode, "practice");
  test::SkipTutorial(*_engine);
  Frames(10);
  EXPECT_FALSE(game->SaveSnapshot()) << "practice keeps no snapshot";
  // The bar says which letters are practised where a normal game shows the best.
  const UIGameMenuBar* bar = FindObjectOfType<UIGameMenuBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(bar->_textScore->GetText().find("WVUTS"), std::string::npos) << bar->_textScore->GetText();
  EXPECT_EQ(bar->_textBestCaption->GetText(), "KEYS");
}

// A practice game played to its end by the bot: its record is a practice one, its replay
// verifies (the re-run deals for the same letters), and it leaves no best.
TEST(PracticeRun, APracticeGamesRecordAndReplay) {
  Debug::SetEcho(false);
  const fs::path dir = fs::path(::testing::TempDir()) / ("wf-practice-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "practice.script";
  // The bot is made on the title, before the game it plays starts.
  std::ofstream(script) << "scene Title\nautoplay 0.05 300:0.9\npractice\nautoplay 600 300:0.9\nstats\n";
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunApp({"--headless", "--save-dir", (dir / "save").string(), "--data-dir", WORDFUSE_TEST_DATA_DIR, "--script",
                    script.string(), "--seed", "5"},
                   nullptr),
            0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  json stats;
  std::istringstream lines(out);
  for (std::string l; std::getline(lines, l);)
    if (auto j = json::parse(l); j.contains("stats")) stats = j["stats"];
  ASSERT_FALSE(stats.is_null()) << out;
  const int games = stats["totals"]["games"].get<int>();
  EXPECT_GE(games, 1);
  EXPECT_TRUE(stats["trophies"].is_array());

  SaveStore::CloseAll();
  const fs::path oldFolder = SaveStore::Folder();
  SaveStore::SetFolder(dir / "save");
  RecordData records;
  ASSERT_TRUE(records.Load());
  ASSERT_EQ(records.Count(), games);
  std::string replay;
  for (std::int32_t i = 0; i < records.Count(); ++i) {
    EXPECT_EQ(records.Get(i)->_mode, "practice");
    if (records.Get(i)->_fileIndex == 0) replay = records.Get(i)->_replay;
  }
  ASSERT_FALSE(replay.empty());
  EXPECT_FALSE(SaveStore::FileExists(SaveSettings{"usr.dat"}) &&
               SaveStore::Load("score", std::int32_t{0}, SaveSettings{"usr.dat"}) > 0)
      << "practice sets no best";
  SaveStore::CloseAll();
  SaveStore::SetFolder(oldFolder);
  const ReplayVerdict v = CheckReplayFile(dir / "save" / "replays" / replay, WORDFUSE_TEST_DATA_DIR);
  EXPECT_TRUE(v.valid) << v.reason;
  EXPECT_EQ(v.replay.mode, "practice");
  EXPECT_EQ(PracticeLetters(v.replay.seed), std::string(kPracticeDefault));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace wf
