// Watching a replay: at x4 to its end the watched game scores what the replay says (a resumed
// game too, the player's keys typing nothing meanwhile); a jump shows the state of the tick
// jumped to, as a run stopped there has it; pause holds the game and playing on keeps it
// exact; the keys and the buttons drive it; a damaged file or one of other rules says why and
// crashes nothing; watching writes nothing to the save folder; a records row with a replay has
// the play button that opens it, and back returns to the records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/scenes/ReplayWatch.h"
#include "app/script/ScriptRunner.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "core/Replay.h"
#include "platform/Log.h"
#include "save/RecordData.h"
#include "save/ReplayStore.h"
#include "tests/support/TestEngine.h"
#include "tests/support/ReplayCorpus.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kCorpus = test::kReplayCorpus;

using test::CorpusReplay;
using test::ReadBytes;

// Every file under the folder with its bytes.
std::map<std::string, std::string> FolderContents(const fs::path& i_dir) {
  std::map<std::string, std::string> out;
  if (!fs::exists(i_dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(i_dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), i_dir).string()] = ReadBytes(e.path());
  return out;
}

class ReplayWatching : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGame();
    _runner = std::make_unique<ScriptRunner>(*_engine, _out);
    RegisterGameCommands(*_runner);
  }
  void TearDown() override {
    _runner.reset();
    EngineTest::TearDown();
  }

  ReplayWatch& Watch(const fs::path& i_file, bool i_fromRecords = false) {
    ReplayWatch::Open(i_file, i_fromRecords);
    Frames(2);
    ReplayWatch* watch = ReplayWatch::Instance();
    EXPECT_NE(watch, nullptr);
    return *watch;
  }
  void Run(const std::string& i_line) { ASSERT_EQ(_runner->RunLine(i_line), "") << i_line; }
  // Frames until the watched game ends; the frames it took.
  int ToTheEnd(ReplayWatch& i_watch, int i_bound) {
    int n = 0;
    while (!i_watch.IsEnded() && n < i_bound) {
      Frames(1);
      ++n;
    }
    return n;
  }
  json Ui() {
    _out.str("");
    Run("ui");
    return json::parse(_out.str()).at("ui");
  }
  const json* Widget(const json& i_ui, const std::string& i_path) {
    for (const json& w : i_ui)
      if (w.at("path") == i_path) return &w;
    return nullptr;
  }

  std::ostringstream _out;
  std::unique_ptr<ScriptRunner> _runner;
};

TEST_F(ReplayWatching, AtX4ToTheEndTheGameScoresWhatTheReplaySaysWhateverThePlayerTypes) {
  for (const char* name : {"bot-seed11-160cpm-0.9.wfr", "resumed-seed9-180cpm-0.9.wfr"}) {
    const Replay replay = CorpusReplay(name);
    ReplayWatch& watch = Watch(kCorpus / name);
    ASSERT_TRUE(watch.Error().empty()) << name << ": " << watch.Error();
    Run("click ButtonReplaySpeed");
    Run("click ButtonReplaySpeed");
    EXPECT_EQ(watch.Speed(), 4) << name;
    // The player's letters and taps on the board and the typing panel reach nothing (Enter
    // presses the focused control).
    Run("keys QWERTYZ");
    Run("tap 360 900");
    Run("press Backspace");
    const int frames = ToTheEnd(watch, static_cast<int>(replay.result.tick));
    ASSERT_TRUE(watch.IsEnded()) << name;
    const GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->CurReplay().result, replay.result) << name;
    EXPECT_EQ(game->CurScore(), replay.result.score) << name;
    // Four ticks a frame.
    EXPECT_LE(frames, static_cast<int>(replay.result.tick) / 4 + 2) << name;
    EXPECT_GE(frames, static_cast<int>(replay.result.tick) / 4 - 2) << name;
  }
}

TEST_F(ReplayWatching, AJumpShowsTheStateOfTheTickAsARunStoppedThereHasIt) {
  for (const char* name : {"bot-seed3-80cpm-1.wfr", "resumed-seed9-180cpm-0.9.wfr"}) {
    const Replay replay = CorpusReplay(name);
    // A tap in the middle of the bar jumps to the middle tick.
    ReplayWatch& jumped = Watch(kCorpus / name);
    Run("tap 360 1112");
    Frames(1);
    const std::uint32_t middle = replay.result.tick / 2;
    ASSERT_EQ(jumped.Tick(), middle) << name;
    const std::uint64_t atJump = GameManager::Instance()->StateHash();
    const std::int32_t scoreAtJump = GameManager::Instance()->CurScore();
    // The same replay watched at x1 and stopped at that tick.
    ReplayWatch& played = Watch(kCorpus / name);
    while (played.Tick() < middle) Frames(1);
    ASSERT_EQ(played.Tick(), middle) << name;
    EXPECT_EQ(GameManager::Instance()->StateHash(), atJump) << name;
    EXPECT_EQ(GameManager::Instance()->CurScore(), scoreAtJump) << name;
    EXPECT_GT(scoreAtJump, 0) << name;
    // Jumping back and on again with the arrows plays on to the same end.
    Run("press Left");
    Frames(1);
    EXPECT_EQ(played.Tick(), middle + 1 - ReplayWatch::kArrowJump) << name;
    ToTheEnd(played, static_cast<int>(replay.result.tick));
    EXPECT_EQ(GameManager::Instance()->CurReplay().result, replay.result) << name;
  }
}

TEST_F(ReplayWatching, PauseHoldsTheGameAndPlayingOnKeepsItExact) {
  const Replay replay = CorpusReplay("away-seed5-200cpm-0.9.wfr");
  ReplayWatch& watch = Watch(kCorpus / "away-seed5-200cpm-0.9.wfr");
  Frames(1200);
  Run("click ButtonReplayPause");
  EXPECT_TRUE(watch.IsPaused());
  const std::uint32_t at = watch.Tick();
  const std::uint64_t hash = GameManager::Instance()->StateHash();
  // The app's own notices do not reach the watched game either.
  Run("app blur");
  Frames(300);
  Run("app focus");
  EXPECT_EQ(watch.Tick(), at);
  EXPECT_EQ(GameManager::Instance()->StateHash(), hash);
  // P plays on, the keys set the speed.
  Run("keys p");
  EXPECT_FALSE(watch.IsPaused());
  Run("keys 2");
  EXPECT_EQ(watch.Speed(), 2);
  Run("keys p");
  EXPECT_TRUE(watch.IsPaused());
  Run("keys P4");
  EXPECT_FALSE(watch.IsPaused());
  EXPECT_EQ(watch.Speed(), 4);
  ToTheEnd(watch, static_cast<int>(replay.result.tick));
  ASSERT_TRUE(watch.IsEnded());
  EXPECT_EQ(GameManager::Instance()->CurReplay().result, replay.result);
}

TEST_F(ReplayWatching, AFileThatCannotBeWatchedSaysWhyOnScreenAndInTheLog) {
  const fs::path garbage = _saveDir / "garbage.wfr";
  const fs::path other = _saveDir / "other.wfr";
  fs::create_directories(_saveDir);
  std::ofstream(garbage, std::ios::binary) << "not a replay";
  Replay otherRules = CorpusReplay("bot-seed3-80cpm-1.wfr");
  otherRules.rulesVersion ^= 1;
  std::ofstream(other, std::ios::binary) << otherRules.Encode();
  struct Case {
    fs::path file;
    const char* shown;
    const char* logged;
  };
  const Case cases[] = {
      {garbage, "This replay is damaged", "no replay"},
      {other, "This replay was made with other rules", "other rules version"},
      {_saveDir / "missing.wfr", "This replay cannot be read", "unreadable or over 1 MB"},
  };
  for (const Case& c : cases) {
    Debug::Clear();
    ReplayWatch& watch = Watch(c.file);
    EXPECT_EQ(watch.Error(), c.shown);
    Frames(30);
    const json ui = Ui();
    const json* text = Widget(ui, "ReplayControls/TextReplayError");
    ASSERT_NE(text, nullptr) << c.shown;
    EXPECT_EQ(text->at("text"), c.shown);
    EXPECT_EQ(Widget(ui, "Canvas/Board"), nullptr) << "no game runs under it";
    EXPECT_TRUE(Debug::Contains("Replay : cannot watch " + c.file.string() + ": " + c.logged)) << c.logged;
    // Escape goes back to the title.
    Run("press Escape");
    Frames(60);
    EXPECT_EQ(_engine->ActiveScene(), "Title");
    EXPECT_EQ(ReplayWatch::Instance(), nullptr);
  }
}

TEST_F(ReplayWatching, WatchingWritesNothingToTheSaveFolder) {
  InitManager::Init();
  Frames(1);
  const auto before = FolderContents(_saveDir);
  ReplayWatch& watch = Watch(kCorpus / "resumed-seed9-180cpm-0.9.wfr");
  Run("keys 4");
  ToTheEnd(watch, 100000);
  ASSERT_TRUE(watch.IsEnded());
  Frames(120);  // the result panel up
  Run("app pause");
  Run("app resume");
  Run("app quit");
  EXPECT_EQ(FolderContents(_saveDir), before);
  // Back on the title, the player's next game is the player's again.
  Run("press Escape");
  Frames(60);
  EXPECT_EQ(_engine->ActiveScene(), "Title");
  EXPECT_FALSE(GameManager::IsDemoPlay());
  EXPECT_FALSE(GameManager::IsWatching());
}

TEST_F(ReplayWatching, ARecordWithAReplayHasThePlayButtonThatOpensItAndBackReturnsToTheRecords) {
  fs::create_directories(ReplayStore::Folder());
  fs::copy_file(kCorpus / "bot-seed3-80cpm-1.wfr", ReplayStore::Folder() / "00000001.wfr");
  {
    RecordData records;
    records.AddNewData(44, 328, 314, 1, InputMethod::Screen, "00000001.wfr");
    records.AddNewData(10, 50, 300, 1, InputMethod::Screen, "");
  }
  NewRun();
  RegisterGame();
  _runner = std::make_unique<ScriptRunner>(*_engine, _out);
  RegisterGameCommands(*_runner);
  _engine->LoadSceneNow("Record");
  Frames(2);
  json ui = Ui();
  int shown = 0, hidden = 0;
  for (const json& w : ui) {
    const std::string path = w.at("path");
    if (path.size() < 12 || path.compare(path.size() - 12, 12, "/ButtonWatch") != 0) continue;
    (w.at("shown") ? shown : hidden)++;
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
  Run("click ButtonWatch");
  Frames(2);
  EXPECT_EQ(_engine->ActiveScene(), "Replay");
  ReplayWatch* watch = ReplayWatch::Instance();
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->EndTick(), CorpusReplay("bot-seed3-80cpm-1.wfr").result.tick);
  Frames(300);
  EXPECT_GT(watch->Tick(), 250u);
  // The controls take the keyboard: Tab moves the ring along them, Enter presses.
  Run("press Tab");
  ui = Ui();
  const json* pause = Widget(ui, "ReplayControls/ButtonReplayPause");
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->value("focused", false));
  Run("press Enter");
  EXPECT_TRUE(watch->IsPaused());
  Run("click ButtonReplayBack");
  Frames(60);
  EXPECT_EQ(_engine->ActiveScene(), "Record");
}

TEST(ReplayWatchRun, ReplayOpensTheFileAtStartAndAScriptWatchesItAtX4ToItsScore) {
  Debug::SetEcho(false);
  const Replay replay = CorpusReplay("bot-seed42-220cpm-0.6.wfr");
  const fs::path dir = fs::path(::testing::TempDir()) / ("wf-watch-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "watch.script";
  std::ofstream(script) << "frames 2\nkeys 4\nframes " << replay.result.tick / 4 + 30 << "\nstate\n";
  ::testing::internal::CaptureStdout();
  const int status = RunApp({"--headless", "--replay", (kCorpus / "bot-seed42-220cpm-0.6.wfr").string(), "--save-dir",
                             (dir / "save").string(), "--data-dir", WORDFUSE_TEST_DATA_DIR, "--script", script.string()},
                            nullptr);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  std::istringstream lines(out);
  std::string line, last;
  while (std::getline(lines, line))
    if (!line.empty()) last = line;
  const json state = json::parse(last).at("state");
  EXPECT_EQ(state.at("score"), replay.result.score);
  EXPECT_EQ(state.at("isGameOver"), true);
  // The watched game left nothing in the save folder: no record, best, snapshot or replay.
  for (const char* file : {"rec.dat", "usr.dat", "board.dat", "replays", "analytics.jsonl", "board-a.wfr"})
    EXPECT_FALSE(fs::exists(dir / "save" / file)) << file;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace wf
