// Replays: the reader refuses every file that is not a whole replay within its bounds; the
// committed corpus verifies under the rules it was made by; a replay edited in one event, one
// hash or one result byte says what differs; a finished game writes its replay and links it from
// its record, a resumed game records on from its snapshot's replay (and keeps none without it),
// the bot's show and a game off the fixed step keep none; each game is
// dealt from its own seed whatever was drawn before; the records keep the best and the last
// replays; the scripted replay command and state's mode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/ReplayCheck.h"
#include "app/script/ScriptRunner.h"
#include "core/GameManager.h"
#include "core/Replay.h"
#include "platform/BitCast.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SaveStore.h"
#include "save/RecordData.h"
#include "save/ReplayStore.h"
#include "tests/support/SkipTutorial.h"
#include "tests/support/TestEngine.h"
#include "tests/support/ReplayCorpus.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kCorpus = test::kReplayCorpus;
const fs::path kData = WORDFUSE_TEST_DATA_DIR;

using test::CorpusReplay;
using test::ReadBytes;

fs::path ScratchFile(const std::string& i_name) {
  static int serial = 0;
  return fs::path(::testing::TempDir()) / ("wf-replay-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + i_name);
}

// A small replay with every input once, two hashes and a result.
Replay Handmade() {
  Replay r;
  r.rulesVersion = 0x1234567890abcdefull;
  r.seed = 99;
  r.date = "2027-01-05";
  r.player = "someone";
  r.clockBits = BitCast<std::uint64_t>(12.5);
  std::uint32_t tick = 3;
  for (int k = 0; k < static_cast<int>(ReplayInput::Count); ++k) {
    const auto input = static_cast<ReplayInput>(k);
    const bool letter = input == ReplayInput::Letter || input == ReplayInput::LetterKeyboard;
    r.events.push_back({tick, input, letter ? static_cast<char>('A' + k) : char{0}});
    tick += k % 2 ? 0 : 20;  // two inputs in one tick too
  }
  r.hashes = {{300, 5, 0xfeedull}, {600, 10, 0xbeefull}};
  r.result = {700, 12, 2, 40, 300.25f, 0.75f};
  return r;
}

// Handmade() resumed once: cut at the tick, after that many inputs and hashes.
Replay Resumed(std::uint32_t i_tick, std::uint32_t i_events, std::uint32_t i_hashes) {
  Replay r = Handmade();
  r.resumes.push_back({i_tick, i_events, i_hashes, 1234, BitCast<std::uint64_t>(3.25)});
  return r;
}

// ---- the reader ----

TEST(ReplayFile, AReplayReadsBackAsItWasWritten) {
  const Replay r = Handmade();
  const auto back = Replay::Decode(r.Encode());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, r);
}

TEST(ReplayFile, AResumedGamesReplayReadsBackAndAnotherIsWrittenAsBefore) {
  // Handmade's inputs fall at ticks 3, 23, 23, 43, 43 …: a cut at 23 after the first three.
  const Replay resumed = Resumed(23, 3, 0);
  const std::string bytes = resumed.Encode();
  EXPECT_EQ(bytes[4], 2);
  const auto back = Replay::Decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, resumed);
  for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(Replay::Decode(std::string_view(bytes).substr(0, n))) << n;
  // Without a resume the file is the first format's, and the corpus files read back byte for byte.
  EXPECT_EQ(Handmade().Encode()[4], 1);
  const std::string corpus = ReadBytes(kCorpus / "bot-seed3-80cpm-1.wfr");
  EXPECT_EQ(CorpusReplay("bot-seed3-80cpm-1.wfr").Encode(), corpus);
}

TEST(ReplayFile, EveryCutShortFileIsRefused) {
  const std::string bytes = Handmade().Encode();
  for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(Replay::Decode(std::string_view(bytes).substr(0, n))) << n;
}

TEST(ReplayFile, WhatNoGameWritesIsRefusedWithItsReason) {
  const std::string good = Handmade().Encode();
  // The first event's count sits right after the header texts.
  const std::size_t header = 4 + 2 + 8 + 8 + 8 + (1 + 10) + (1 + 6) + (1 + 7);
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  std::string badMagic = good, badVersion = good, badInput = good, badLetter = good, hugeCount = good;
  badMagic[0] = 'X';
  badVersion[4] = 9;
  badLetter[header + 3] = 'a';                                                   // the first event: count, delta, input, letter
  badInput[header + 1 + 1 + 1 + 1 + 1] = static_cast<char>(ReplayInput::Count);  // the second event's input
  hugeCount.replace(header, 1, "\xff\xff\x0b");                                  // 196607 events in a file of a few dozen bytes
  Replay backwards = Handmade();
  backwards.hashes[1].second = 15;  // a hash that skips five seconds
  Replay early = Handmade();
  early.result.tick = early.events.back().tick - 1;
  Replay nan = Handmade();
  nan.result.gameTime = BitCast<float>(0x7fc00000u);
  // Normal, daily and practice are the games played; no game plays any other mode.
  Replay weekly = Handmade();
  weekly.mode = "weekly";
  const Case cases[] = {
      {"empty", "", "no replay"},
      {"garbage", std::string(200, '\x5a'), "no replay"},
      {"another magic", badMagic, "no replay"},
      {"another format version", badVersion, "unknown format version"},
      {"a letter that is none", badLetter, "unknown letter"},
      {"an input no game records", badInput, "unknown event"},
      {"more events than the file holds", hugeCount, "bad event count"},
      {"a byte after the result", good + "x", "bytes after the result"},
      {"over 1 MB", good + std::string(Replay::kMaxFileBytes, '\0'), "over 1 MB"},
      {"hashes out of step", backwards.Encode(), "hash out of step"},
      {"a result before the last input", early.Encode(), "result before the last input"},
      {"a clock that is no number", nan.Encode(), "result out of range"},
      {"a mode no game plays", weekly.Encode(), "unknown mode"},
      {"a resume out of step", Resumed(7, 3, 1).Encode(), "resume out of step"},
      {"a resume before the inputs of its tick", Resumed(23, 4, 1).Encode(), "resume out of step"},
      {"a resume after a hash of its part", Resumed(300, 4, 0).Encode(), "resume out of step"},
      {"a resume after the result", Resumed(701, 13, 2).Encode(), "result before the last input"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Replay::Decode(c.bytes, &why)) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
}

TEST(ReplayFile, ClockTextIsMinutesAndTwoDigitSeconds) {
  EXPECT_EQ(Replay::Clock(35), "0:35");
  EXPECT_EQ(Replay::Clock(5), "0:05");
  EXPECT_EQ(Replay::Clock(605), "10:05");
}

// ---- the corpus and --verify ----

std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kCorpus))
    if (e.path().extension() == ".wfr") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ReplayCorpus, EveryReplayVerifiesUnderTheRulesItWasMadeBy) {
  Debug::SetEcho(false);
  const auto files = CorpusFiles();
  ASSERT_GE(files.size(), 4u);
  for (const fs::path& f : files) {
    const ReplayVerdict v = CheckReplayFile(f, kData);
    // Another rules version means play was changed on purpose: the corpus is made again.
    ASSERT_NE(v.reason, "other rules version")
        << f.filename() << ": the rules changed; make the corpus again with tools/make_replay_corpus.sh";
    EXPECT_TRUE(v.valid) << f.filename() << ": " << v.reason;
  }
}

TEST(ReplayCorpus, HoldsEveryInputAGameIsPlayedWith) {
  std::set<ReplayInput> seen;
  std::set<std::uint64_t> seeds;
  for (const fs::path& f : CorpusFiles()) {
    const Replay r = CorpusReplay(f.filename().string());
    seeds.insert(r.seed);
    for (const ReplayEvent& e : r.events) seen.insert(e.input);
  }
  EXPECT_GE(seeds.size(), 4u);
  for (ReplayInput i :
       {ReplayInput::Letter, ReplayInput::Back, ReplayInput::Enter, ReplayInput::TutorialClose, ReplayInput::Resume,
        ReplayInput::AppPause, ReplayInput::AppResume, ReplayInput::Blur, ReplayInput::Focus})
    EXPECT_TRUE(seen.count(i)) << static_cast<int>(i);
}

class ReplayEdits : public ::testing::Test {
 protected:
  void SetUp() override { Debug::SetEcho(false); }
  const Replay _replay = CorpusReplay("bot-seed3-80cpm-1.wfr");
};

TEST_F(ReplayEdits, EachEditSaysWhatDiffers) {
  ASSERT_GE(_replay.hashes.size(), 8u);
  // A pause menu opened just before the fourth hash: from there the clock stands still.
  Replay paused = _replay;
  const std::uint32_t at = paused.hashes[3].tick - 10;
  const auto pos = std::find_if(paused.events.begin(), paused.events.end(), [&](const ReplayEvent& e) { return e.tick > at; });
  paused.events.insert(pos, ReplayEvent{at, ReplayInput::Menu, 0});
  // One hash changed in one bit.
  Replay hashed = _replay;
  hashed.hashes[5].hash ^= 1;
  // Another seed deals another board from the start.
  Replay reseeded = _replay;
  reseeded.seed ^= 1;
  Replay otherRules = _replay;
  otherRules.rulesVersion ^= 1;
  struct Case {
    const char* what;
    const Replay* replay;
    std::string reason;
  };
  const Case cases[] = {
      {"an input added", &paused, "state differs at " + Replay::Clock(paused.hashes[3].second)},
      {"a hash changed", &hashed, "state differs at " + Replay::Clock(_replay.hashes[5].second)},
      {"another seed", &reseeded, "state differs at 0:05"},
      {"other rules", &otherRules, "other rules version"},
  };
  for (const Case& c : cases) {
    const ReplayVerdict v = CheckReplay(*c.replay, kData);
    EXPECT_FALSE(v.valid) << c.what;
    EXPECT_EQ(v.reason, c.reason) << c.what;
  }
}

TEST(ReplayResumedEdits, AResumedGameVerifiesOnlyWithItsOwnCutsAndSeeds) {
  Debug::SetEcho(false);
  const Replay resumed = CorpusReplay("resumed-seed9-180cpm-0.9.wfr");
  // Closed in play and again in the next run's start countdown, before a hash of its own.
  ASSERT_EQ(resumed.resumes.size(), 2u);
  EXPECT_EQ(resumed.resumes[0].hashes, resumed.resumes[1].hashes);
  ASSERT_LT(resumed.resumes[1].hashes, resumed.hashes.size());
  // The blocks come back as stored: the seed tells from the first block dealt anew on.
  std::set<std::string> afterTheCut;
  for (std::size_t h = resumed.resumes[1].hashes; h < resumed.hashes.size(); ++h)
    afterTheCut.insert("state differs at " + Replay::Clock(resumed.hashes[h].second));
  Replay reseeded = resumed;
  reseeded.resumes[1].seed ^= 1;
  // Cut a tick later than the snapshot was taken: the game went on a tick further than it did.
  Replay late = resumed;
  late.resumes[0].tick += 1;
  Replay unresumed = resumed;
  unresumed.resumes.clear();
  struct Case {
    const char* what;
    const Replay* replay;
    std::string reason;
  };
  const Case cases[] = {
      {"as recorded", &resumed, ""},
      {"played on without its resumes", &unresumed,
       "state differs at " + Replay::Clock(resumed.hashes[resumed.resumes[0].hashes].second)},
  };
  for (const Case& c : cases) {
    const ReplayVerdict v = CheckReplay(*c.replay, kData);
    EXPECT_EQ(v.valid, c.reason.empty()) << c.what;
    EXPECT_EQ(v.reason, c.reason) << c.what;
  }
  EXPECT_FALSE(CheckReplay(late, kData).valid);
  const ReplayVerdict v = CheckReplay(reseeded, kData);
  EXPECT_FALSE(v.valid);
  EXPECT_TRUE(afterTheCut.count(v.reason)) << v.reason;
}

TEST_F(ReplayEdits, OneLetterChangedDiffersFromTheNextHashOn) {
  Replay edited = _replay;
  // A letter of a word typed after the third hash: the word then matches no block.
  const auto letter = std::find_if(edited.events.begin(), edited.events.end(), [&](const ReplayEvent& e) {
    return e.tick > edited.hashes[2].tick && e.input == ReplayInput::Letter;
  });
  ASSERT_NE(letter, edited.events.end());
  letter->letter = letter->letter == 'Q' ? 'J' : 'Q';
  const ReplayVerdict v = CheckReplay(edited, kData);
  EXPECT_FALSE(v.valid);
  ASSERT_EQ(v.reason.rfind("state differs at ", 0), 0u) << v.reason;
  const auto later = std::find_if(edited.hashes.begin(), edited.hashes.end(),
                                  [&](const ReplayHash& h) { return h.tick >= letter->tick; });
  ASSERT_NE(later, edited.hashes.end());
  std::set<std::string> afterTheEdit;
  for (auto h = later; h != edited.hashes.end(); ++h) afterTheEdit.insert("state differs at " + Replay::Clock(h->second));
  EXPECT_TRUE(afterTheEdit.count(v.reason)) << v.reason;
}

TEST_F(ReplayEdits, OneResultByteChangedDiffersInTheResult) {
  std::string bytes = _replay.Encode();
  // The score is the first of the result's five 4-byte fields at the end of the file.
  bytes[bytes.size() - 20] = static_cast<char>(bytes[bytes.size() - 20] + 1);
  const auto edited = Replay::Decode(bytes);
  ASSERT_TRUE(edited);
  const ReplayVerdict v = CheckReplay(*edited, kData);
  EXPECT_FALSE(v.valid);
  EXPECT_EQ(v.reason, "result differs");
  EXPECT_EQ(v.replay.result.score, _replay.result.score + 1);
}

TEST(ReplayVerify, DamagedFilesAreBadFilesAndTheRunSaysSoInOneLineEach) {
  Debug::SetEcho(false);
  const std::string good = ReadBytes(kCorpus / "bot-seed3-80cpm-1.wfr");
  const fs::path truncated = ScratchFile("truncated.wfr"), oversized = ScratchFile("oversized.wfr"),
                 garbage = ScratchFile("garbage.wfr"), missing = ScratchFile("missing.wfr");
  std::ofstream(truncated, std::ios::binary) << good.substr(0, good.size() / 2);
  std::ofstream(oversized, std::ios::binary) << good << std::string(Replay::kMaxFileBytes, '\0');
  std::ofstream(garbage, std::ios::binary) << "not a replay at all";
  const std::vector<std::string> files = {(kCorpus / "bot-seed3-80cpm-1.wfr").string(), truncated.string(), oversized.string(),
                                          garbage.string(), missing.string()};
  std::ostringstream out;
  EXPECT_EQ(VerifyReplays(files, kData, out), 1);
  std::istringstream lines(out.str());
  std::vector<json> answers;
  for (std::string l; std::getline(lines, l);) answers.push_back(json::parse(l));
  ASSERT_EQ(answers.size(), files.size());
  const Replay r = CorpusReplay("bot-seed3-80cpm-1.wfr");
  EXPECT_EQ(answers[0], (json{{"file", files[0]},
                              {"valid", true},
                              {"score", r.result.score},
                              {"level", r.result.level},
                              {"letters", r.result.letters},
                              {"gameTime", std::round(static_cast<double>(r.result.gameTime) * 100.0) / 100.0},
                              {"rulesVersion", RulesVersionText(r.rulesVersion)},
                              {"reason", ""}}));
  for (std::size_t i = 1; i < answers.size(); ++i) {
    EXPECT_EQ(answers[i]["valid"], false) << files[i];
    EXPECT_EQ(answers[i]["reason"], "bad file") << files[i];
    EXPECT_TRUE(answers[i]["score"].is_null()) << files[i];
  }
  // All valid: exit 0.
  std::ostringstream quiet;
  EXPECT_EQ(VerifyReplays({files[0]}, kData, quiet), 0);
  for (const auto& f : {truncated, oversized, garbage}) fs::remove(f);
}

// ---- recording ----

class ReplayRecording : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGame();
  }
  GameManager& OpenGame() {
    _engine->LoadSceneNow("Game");
    Frames(1);
    GameManager* game = GameManager::Instance();
    EXPECT_NE(game, nullptr);
    test::SkipTutorial(*_engine);
    return *game;
  }
};

TEST_F(ReplayRecording, EachGameIsDealtFromItsOwnSeedWhateverWasDrawnBefore) {
  std::vector<std::uint64_t> firstHashes;
  for (int draws : {0, 5}) {
    // Each game from a fresh folder: the game before left its snapshot at the end of its run.
    _engine.reset();
    fs::remove_all(_saveDir);
    NewRun();
    RegisterGame();
    for (int k = 0; k < draws; ++k) Random::Next();
    GameManager::SetNextSeed(77);
    GameManager& game = OpenGame();
    EXPECT_EQ(game.CurReplay().seed, 77u);
    while (game.CurReplay().hashes.empty()) Frames(1);
    firstHashes.push_back(game.CurReplay().hashes[0].hash);
  }
  EXPECT_EQ(firstHashes[0], firstHashes[1]);
  // Without a seed given, the next game draws its own.
  _engine.reset();
  fs::remove_all(_saveDir);
  NewRun();
  RegisterGame();
  GameManager& game = OpenGame();
  EXPECT_NE(game.CurReplay().seed, 77u);
}

TEST_F(ReplayRecording, InputsAreStampedWithTheTickAndAScriptsHandKeepsNoReplay) {
  GameManager& game = OpenGame();
  Frames(9);
  game.RecordInput(ReplayInput::LetterKeyboard, 'K');
  game.RecordInput(ReplayInput::Menu);
  ASSERT_EQ(game.CurReplay().events.size(), 2u);
  EXPECT_EQ(game.CurReplay().events[0], (ReplayEvent{10, ReplayInput::LetterKeyboard, 'K'}));
  EXPECT_EQ(game.CurReplay().events[1], (ReplayEvent{10, ReplayInput::Menu, 0}));
  EXPECT_TRUE(game.IsReplayKept());
  // A letter no key types cannot be replayed.
  game.RecordInput(ReplayInput::Letter, '7');
  EXPECT_FALSE(game.IsReplayKept());
  EXPECT_TRUE(Debug::Contains("Replay : a key no replay holds, the game keeps no replay"));
}

TEST_F(ReplayRecording, TheBotsShowAndAGameOffTheFixedStepKeepNone) {
  GameManager::SetDemoPlay(true);
  EXPECT_FALSE(OpenGame().IsReplayKept());
  NewRun(7, 0.05);
  RegisterGame();
  EXPECT_FALSE(OpenGame().IsReplayKept());
  EXPECT_TRUE(Debug::Contains("Replay : the game left the fixed step, it keeps no replay"));
}

TEST_F(ReplayRecording, AResumedGameRecordsOnFromTheReplayItsSnapshotKept) {
  GameManager& first = OpenGame();
  Frames(600);  // the countdown, then more than five seconds of play
  first.RecordInput(ReplayInput::LetterKeyboard, 'Q');
  ASSERT_TRUE(first.SaveSnapshot());
  const Replay soFar = first.CurReplay();
  const std::uint32_t cut = first.CurTick();
  ASSERT_FALSE(soFar.hashes.empty());
  NewRun();
  RegisterGame();
  GameManager::SetNextSeed(4242);
  GameManager& resumed = OpenGame();
  EXPECT_TRUE(resumed.IsReplayKept());
  const Replay& r = resumed.CurReplay();
  // The header and everything up to the cut are the first run's; the resume names the cut and
  // the seed this run dealt from, and the ticks count on from the cut.
  EXPECT_EQ(r.seed, soFar.seed);
  EXPECT_EQ(r.clockBits, soFar.clockBits);
  EXPECT_EQ(r.events, soFar.events);
  EXPECT_EQ(r.hashes, soFar.hashes);
  ASSERT_EQ(r.resumes.size(), 1u);
  EXPECT_EQ(r.resumes[0].tick, cut);
  EXPECT_EQ(r.resumes[0].events, soFar.events.size());
  EXPECT_EQ(r.resumes[0].hashes, soFar.hashes.size());
  EXPECT_EQ(r.resumes[0].seed, 4242u);
  EXPECT_EQ(resumed.CurTick(), cut + 1);
  // The scripted replay command counts the cut and names the format its file gets.
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  RegisterGameCommands(runner);
  ASSERT_EQ(runner.RunLine("replay"), "");
  const json answer = json::parse(out.str()).at("replay");
  EXPECT_EQ(answer["resumes"], 1);
  EXPECT_EQ(answer["header"]["formatVersion"], 2);
  EXPECT_EQ(answer["bytes"], r.Encode().size());
}

TEST_F(ReplayRecording, AResumedGameWithoutItsReplaySoFarKeepsNoneAndSaysSoOnce) {
  struct Case {
    const char* what;
    void (*spoil)(const fs::path&);
  };
  const Case cases[] = {
      {"the replay file gone", [](const fs::path& i_file) { fs::remove(i_file); }},
      {"another replay in its place",
       [](const fs::path& i_file) { std::ofstream(i_file, std::ios::binary) << Handmade().Encode(); }},
  };
  for (const Case& c : cases) {
    _engine.reset();
    fs::remove_all(_saveDir);
    NewRun();
    RegisterGame();
    GameManager& first = OpenGame();
    Frames(300);
    ASSERT_TRUE(first.SaveSnapshot()) << c.what;
    const fs::path file = _saveDir / "board-a.wfr";
    ASSERT_TRUE(fs::exists(file)) << c.what;
    c.spoil(file);
    NewRun();
    RegisterGame();
    Debug::Clear();
    GameManager& resumed = OpenGame();
    EXPECT_FALSE(resumed.IsReplayKept()) << c.what;
    EXPECT_TRUE(resumed.CurReplay().resumes.empty()) << c.what;
    const auto lines = Debug::Recent();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Replay : a resumed game without its replay so far keeps no replay"), 1)
        << c.what;
  }
}

TEST_F(ReplayRecording, TheSnapshotsTakeTurnsBetweenTwoReplayFilesAndAGameOverClearsThem) {
  GameManager& game = OpenGame();
  Frames(300);
  ASSERT_TRUE(game.SaveSnapshot());
  EXPECT_TRUE(fs::exists(_saveDir / "board-a.wfr"));
  EXPECT_FALSE(fs::exists(_saveDir / "board-b.wfr"));
  Frames(60);
  ASSERT_TRUE(game.SaveSnapshot());
  // The second save wrote the other file: the first stays whole until the snapshot names the new one.
  EXPECT_TRUE(fs::exists(_saveDir / "board-b.wfr"));
  const auto kept = Replay::Decode(ReadBytes(_saveDir / "board-b.wfr"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->result.tick, game.CurTick());
  EXPECT_EQ(kept->events, game.CurReplay().events);
  game.RestartGame();
  EXPECT_FALSE(fs::exists(_saveDir / "board-a.wfr"));
  EXPECT_FALSE(fs::exists(_saveDir / "board-b.wfr"));
}

// The bot set to play a game a script already started (and closed the tutorial of) types where a
// player's keys arrive, before the screen's updates: its replay re-runs alike. Also a bot
// started on the title, and one the script starts twice.
TEST(ReplayRun, ABotStartedMidGameByAScriptKeepsAReplayThatVerifies) {
  Debug::SetEcho(false);
  const char* scripts[] = {
      "frames 60\nclick ButtonGameStart\nframes 90\nclick ButtonTutorialClose\nautoplay 1000 400:1\n",
      ("frames 60\nclick ButtonGameStart\nframes 90\nclick ButtonTutorialClose\nseconds 20\nautoplay 30 250:0.8\n"
       "seconds 3\nautoplay 1000 250:0.8\n"),
      "frames 5\nautoplay 1000 300:0.9\n",
      // The day's board, then the same board again (practice now) from its result panel.
      "frames 20\nclick ButtonDaily\nautoplay 1300 300:1\n",
  };
  for (const char* script : scripts) {
    const fs::path dir = ScratchFile("-save");
    const fs::path file = ScratchFile(".script");
    std::ofstream(file) << script;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(
        RunApp({"--headless", "--save-dir", dir.string(), "--data-dir", kData.string(), "--seed", "3", "--script", file.string()},
               nullptr),
        0);
    ::testing::internal::GetCapturedStdout();
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir / "replays")) files.push_back(e.path().string());
    EXPECT_FALSE(files.empty()) << script;
    std::ostringstream out;
    EXPECT_EQ(VerifyReplays(files, kData, out), 0) << script << out.str();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::remove(file, ec);
  }
}

TEST(ReplayRun, AFinishedGameWritesItsReplayAndItsRecordLinksIt) {
  Debug::SetEcho(false);
  const fs::path dir = ScratchFile("-save");
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunApp({"--headless", "--save-dir", dir.string(), "--data-dir", kData.string(), "--autoplay", "300:0.9", "--games",
                    "2", "--seed", "8"},
                   nullptr),
            0);
  ::testing::internal::GetCapturedStdout();
  // Both games, the second one started from the result panel, verify.
  std::ostringstream out;
  EXPECT_EQ(VerifyReplays({(dir / "replays/00000001.wfr").string(), (dir / "replays/00000002.wfr").string()}, kData, out), 0)
      << out.str();
  const auto first = Replay::Decode(ReadBytes(dir / "replays/00000001.wfr"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->seed, 8u);
  EXPECT_EQ(first->mode, "normal");
  EXPECT_FALSE(fs::exists(dir / "replays/00000001.wfr.tmp"));

  std::map<std::string, std::string> keys;
  {
    SaveStore::SetFolder(dir);
    RecordData records;
    ASSERT_TRUE(records.Load());
    ASSERT_EQ(records.Count(), 2);
    for (std::int32_t i = 0; i < records.Count(); ++i) keys[records.Get(i)->_replay] = records.Get(i)->_mode;
    SaveStore::CloseAll();
  }
  EXPECT_EQ(keys, (std::map<std::string, std::string>{{"00000001.wfr", "normal"}, {"00000002.wfr", "normal"}}));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

class ReplayRecords : public test::EngineTest {};

TEST_F(ReplayRecords, RecordsFromBeforeReplaysReadAsNoneAndNormal) {
  {
    SaveSettings s;
    s.path = "rec.dat";
    SaveStore::Save("fileVer", 0.1f, s);
    SaveStore::Save("count", std::int32_t{2}, s);
    for (const char* n : {"0", "1"}) {
      SaveStore::Save(std::string("score_") + n, std::int32_t{10}, s);
      SaveStore::Save(std::string("charTotal_") + n, std::int32_t{50}, s);
      SaveStore::Save(std::string("time_") + n, 300.0f, s);
      SaveStore::Save(std::string("date_") + n, std::string("2026/1/1"), s);
    }
    // A name that is no replay's never reaches a path.
    SaveStore::Save("replay_1", std::string("../../etc/passwd"), s);
  }
  RecordData records;
  ASSERT_TRUE(records.Load());
  ASSERT_EQ(records.Count(), 2);
  for (std::int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(records.Get(i)->_replay, "");
    EXPECT_EQ(records.Get(i)->_mode, "normal");
  }
}

TEST_F(ReplayRecords, TheBestAndTheLastHundredKeepTheirReplays) {
  const std::size_t total = 260;
  std::set<std::string> dropped;
  {
    RecordData records;
    for (std::size_t i = 0; i < total; ++i) {
      std::string name = std::to_string(i + 1);
      name = std::string(8 - name.size(), '0') + name + ".wfr";
      // Scores that are neither in the order played nor its reverse.
      records.AddNewData(static_cast<std::int32_t>((i * 97) % total), 10, 300, 1, InputMethod::Keyboard, name);
      for (const std::string& d : records.DropOldReplays()) dropped.insert(d);
    }
  }
  NewRun();
  RecordData records;
  ASSERT_TRUE(records.Load());
  std::set<std::string> kept;
  std::set<std::int32_t> best, last;
  for (std::int32_t i = 0; i < records.Count(); ++i) {
    const RecordItem& r = *records.Get(i);
    if (!r._replay.empty()) kept.insert(r._replay);
    if (i < 100) best.insert(r._fileIndex);
    if (r._fileIndex >= static_cast<std::int32_t>(total) - 100) last.insert(r._fileIndex);
  }
  std::set<std::int32_t> want = best;
  want.insert(last.begin(), last.end());
  EXPECT_EQ(kept.size(), want.size());
  for (std::int32_t i = 0; i < records.Count(); ++i) {
    const RecordItem& r = *records.Get(i);
    EXPECT_EQ(!r._replay.empty(), want.count(r._fileIndex) == 1) << r._fileIndex;
  }
  EXPECT_EQ(dropped.size() + kept.size(), total);
}

// ---- scripted runs ----

TEST_F(ReplayRecording, TheReplayCommandAnswersTheReplaySoFarAndStateItsMode) {
  GameManager::SetNextSeed(31);
  GameManager& game = OpenGame();
  Frames(600);  // the countdown, then more than five seconds of play
  game.RecordInput(ReplayInput::Letter, 'A');
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  RegisterGameCommands(runner);
  ASSERT_EQ(runner.RunLine("replay"), "");
  ASSERT_EQ(runner.RunLine("state"), "");
  std::istringstream lines(out.str());
  std::string replayLine, stateLine;
  std::getline(lines, replayLine);
  std::getline(lines, stateLine);
  const json answer = json::parse(replayLine).at("replay");
  EXPECT_EQ(answer["header"]["seed"], 31);
  EXPECT_EQ(answer["header"]["mode"], "normal");
  EXPECT_EQ(answer["header"]["rulesVersion"], RulesVersionText(GameManager::RulesVersion()));
  EXPECT_EQ(answer["events"], game.CurReplay().events.size());
  EXPECT_EQ(answer["hashes"], game.CurReplay().hashes.size());
  EXPECT_GE(answer["hashes"].get<int>(), 1);
  EXPECT_EQ(answer["bytes"], game.CurReplay().Encode().size());
  EXPECT_EQ(json::parse(stateLine).at("state").at("mode"), "normal");
  EXPECT_EQ(runner.RunLine("replay now"), "replay takes no arguments");
}

}  // namespace
}  // namespace wf
