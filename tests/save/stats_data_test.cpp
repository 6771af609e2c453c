// stats.dat: what a game over adds (letters, times, misses, missed words, totals), that a game
// counts once whatever the app is killed between, the catch-up from the records, older save
// folders, damaged values, and the keys of others in the same file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/Time.h"
#include "save/RecordData.h"
#include "save/StatsData.h"
#include "screens/UIInputPanel.h"
#include "tests/core/game_fixture.h"
#include "tests/support/SaveFolderTest.h"

namespace wf {
namespace {

using test::SaveFolderTest;

GameFigures Figures(InputMethod i_method, std::int32_t i_typed, std::int32_t i_chain, std::int32_t i_level) {
  GameFigures f;
  f.method = i_method;
  f.counts.lettersTyped = i_typed;
  f.counts.letterCount[0] = 4;  // A
  f.counts.letterTime[0] = 2.0f;
  f.counts.letterMiss[0] = 1;
  f.counts.letterCount[25] = 2;  // Z
  f.counts.letterTime[25] = 3.0f;
  f.playTime = 300;
  f.bestChain = i_chain;
  f.level = i_level;
  return f;
}

class StatsFile : public SaveFolderTest {
 protected:
  // A record as a game over writes it.
  void AddRecord(std::int32_t i_chars, float i_time, float i_accuracy) {
    _records.AddNewData(10, i_chars, i_time, i_accuracy, InputMethod::Keyboard);
  }
  StatsData Reloaded() {
    SaveStore::CloseAll();
    StatsData s;
    EXPECT_TRUE(s.Load());
    return s;
  }
  RecordData _records;
};

TEST_F(StatsFile, AGameAddsItsLettersMissesWordsAndTotalsAndTheyComeBack) {
  StatsData stats;
  stats.Begin(0);
  AddRecord(100, 300, 0.8f);
  GameFigures f = Figures(InputMethod::Keyboard, 125, 5, 7);
  f.missedWords = {{"CAT", 2}, {"DOG", 3}};
  ASSERT_TRUE(stats.TakeGame(f, _records));
  AddRecord(50, 200, 1.0f);
  GameFigures g = Figures(InputMethod::Screen, 50, 4, 9);
  g.missedWords = {{"CAT", 2}, {"BEE", 1}};
  ASSERT_TRUE(stats.TakeGame(g, _records));

  const auto check = [](const StatsData& s) {
    const StatsData::Totals& t = s.GetTotals();
    EXPECT_EQ(t.games, 2);
    EXPECT_FLOAT_EQ(t.playTime, 600);
    EXPECT_EQ(t.letters, 175);
    EXPECT_EQ(t.bestChain, 5);
    EXPECT_EQ(t.highestLevel, 9);
    EXPECT_EQ(s.TakenRecords(), 2);
    // Each way of typing apart, and summed.
    EXPECT_EQ(s.LettersOf(InputMethod::Keyboard)[0].count, 4);
    EXPECT_EQ(s.LettersOf(InputMethod::Mixed)[0].count, 0);
    const StatsData::Letters all = s.LettersOf();
    EXPECT_EQ(all[0].count, 8);
    EXPECT_FLOAT_EQ(all[0].time, 4.0f);
    EXPECT_EQ(all[0].misses, 2);
    EXPECT_EQ(all[25].count, 4);
    const std::vector<StatsData::MissedWord> want{{"CAT", 4}, {"DOG", 3}, {"BEE", 1}};
    EXPECT_EQ(s.MissedWords(), want);
    // Z (1.5 s a letter) is slower than A (0.5 s); a letter timed too seldom is not named.
    EXPECT_EQ(s.SlowestLetters(5, InputMethod::Unknown, 1), "ZA");
    EXPECT_EQ(s.SlowestLetters(5, InputMethod::Unknown, 5), "A");
  };
  check(stats);
  check(Reloaded());
}

TEST_F(StatsFile, OnlyTheMostMissedWordsAreKept) {
  StatsData stats;
  stats.Begin(0);
  GameFigures f = Figures(InputMethod::Keyboard, 10, 3, 1);
  // 250 words, the word of index i missed i + 1 times: the 200 most missed are those from 50 up.
  for (int i = 0; i < 250; ++i) {
    std::string w;
    for (int k = i; w.size() < 3; k /= 26) w += static_cast<char>('A' + k % 26);
    f.missedWords.emplace_back(w, i + 1);
  }
  AddRecord(10, 10, 1);
  ASSERT_TRUE(stats.TakeGame(f, _records));
  const StatsData s = Reloaded();
  ASSERT_EQ(s.MissedWords().size(), StatsData::kMissedWordsKept);
  EXPECT_EQ(s.MissedWords().front().second, 250);
  EXPECT_EQ(s.MissedWords().back().second, 51);
}

// The app killed after the record was written and before the stats: the next start takes the
// record in from what rec.dat keeps, once, and the game's own write that never happened cannot
// count it again.
TEST_F(StatsFile, AKillBetweenTheRecordAndTheStatsCountsTheGameOnce) {
  {
    StatsData stats;
    stats.Begin(0);
    AddRecord(100, 300, 1.0f);
    stats.TakeGame(Figures(InputMethod::Keyboard, 100, 3, 2), _records);
  }
  AddRecord(160, 250, 0.8f);  // its stats were never written
  SaveStore::CloseAll();
  RecordData records;
  ASSERT_TRUE(records.Load());
  StatsData stats = Reloaded();
  EXPECT_EQ(stats.CatchUp(records), 1);
  EXPECT_EQ(stats.CatchUp(records), 0);
  const auto check = [](const StatsData& s) {
    EXPECT_EQ(s.GetTotals().games, 2);
    EXPECT_FLOAT_EQ(s.GetTotals().playTime, 550);
    EXPECT_EQ(s.GetTotals().letters, 100 + 200);  // 160 accepted at 80 %
    EXPECT_EQ(s.LettersOf()[0].count, 4);         // the letters only the game knew are not made up
    EXPECT_EQ(s.TakenRecords(), 2);
  };
  check(stats);
  check(Reloaded());
  // The newest record is taken: a game over writing it again changes nothing.
  EXPECT_FALSE(stats.TakeGame(Figures(InputMethod::Keyboard, 200, 3, 2), records));
  EXPECT_EQ(Reloaded().GetTotals().games, 2);
}

// A fresh install writes no stats until its first game over, which writes them before its
// record: killed right after that record, the next start still takes the game in.
TEST_F(StatsFile, AKillAfterAFreshInstallsFirstRecordStillCountsTheGame) {
  {
    StatsData stats;
    EXPECT_FALSE(stats.Load());
    stats.Begin(0);
    EXPECT_FALSE(SaveStore::FileExists(SaveSettings{"stats.dat"}));
    stats.BeforeRecord();
    AddRecord(100, 300, 1.0f);
  }
  SaveStore::CloseAll();
  RecordData records;
  ASSERT_TRUE(records.Load());
  StatsData stats = Reloaded();
  EXPECT_EQ(stats.CatchUp(records), 1);
  EXPECT_EQ(stats.GetTotals().games, 1);
}

TEST_F(StatsFile, AGameOverCatchesUpTheRecordsBeforeItsOwn) {
  StatsData stats;
  stats.Begin(0);
  AddRecord(100, 100, 1.0f);  // missed by the stats
  AddRecord(40, 60, 1.0f);    // the game ending now
  ASSERT_TRUE(stats.TakeGame(Figures(InputMethod::Keyboard, 55, 3, 2), _records));
  EXPECT_EQ(stats.GetTotals().games, 2);
  EXPECT_FLOAT_EQ(stats.GetTotals().playTime, 100 + 300);
  EXPECT_EQ(stats.GetTotals().letters, 100 + 55);
}

TEST_F(StatsFile, RecordsThatStartedAgainAreTakenInFromTheirStart) {
  StatsData stats;
  stats.Begin(5);  // the records were set aside after this: the start-up finds none
  stats.CatchUp(_records);
  EXPECT_EQ(stats.TakenRecords(), 0);
  AddRecord(10, 10, 1.0f);
  EXPECT_TRUE(stats.TakeGame(Figures(InputMethod::Keyboard, 10, 3, 1), _records));
  EXPECT_EQ(Reloaded().GetTotals().games, 1);
}

// Other owners keep their keys in the same file: a stats write keeps them, a load reads past them.
TEST_F(StatsFile, KeysOfOthersInTheFileStay) {
  StatsData stats;
  stats.Begin(0);
  const SaveSettings s{"stats.dat"};
  SaveStore::Save("trophy_first_chain", true, s);
  SaveStore::Save("trophy_games", std::int32_t{7}, s);
  AddRecord(10, 10, 1.0f);
  GameFigures f = Figures(InputMethod::Keyboard, 10, 3, 1);
  f.missedWords = {{"CAT", 1}};
  ASSERT_TRUE(stats.TakeGame(f, _records));
  const StatsData back = Reloaded();
  EXPECT_EQ(back.GetTotals().games, 1);
  EXPECT_TRUE(SaveStore::Load("trophy_first_chain", false, s));
  EXPECT_EQ(SaveStore::Load("trophy_games", std::int32_t{0}, s), 7);
}

struct DamageCase {
  const char* key;
  SaveStore::Value value;
};

class StatsDamage : public StatsFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(StatsDamage, AValueNoGameWritesSetsTheFileAsideAndTheStatsStartEmpty) {
  {
    StatsData stats;
    stats.Begin(0);
    AddRecord(10, 10, 1.0f);
    GameFigures f = Figures(InputMethod::Keyboard, 10, 3, 1);
    f.missedWords = {{"CAT", 1}};
    stats.TakeGame(f, _records);
  }
  const SaveSettings s{"stats.dat"};
  std::visit([&](const auto& v) { SaveStore::Save(GetParam().key, v, s); }, GetParam().value);
  SaveStore::CloseAll();
  StatsData stats;
  EXPECT_FALSE(stats.Load());
  EXPECT_EQ(stats.GetTotals().games, 0);
  EXPECT_TRUE(stats.MissedWords().empty());
  EXPECT_FALSE(SaveStore::FileExists(s));
}

INSTANTIATE_TEST_SUITE_P(Values, StatsDamage,
                         ::testing::Values(DamageCase{"games", std::int32_t{-1}}, DamageCase{"playTime", std::nanf("")},
                                           DamageCase{"time_screen_Q", -2.0f}, DamageCase{"count_mixed_B", std::string("x")},
                                           DamageCase{"highestLevel", std::int32_t{21}},
                                           DamageCase{"missedWord_0", std::string("cat")},
                                           DamageCase{"missedWords", std::int32_t{2}},
                                           DamageCase{"missedWords", std::int32_t{201}}, DamageCase{"taken", std::int32_t{-3}}));

// The start-up: a save folder from before the stats starts them empty at its records; stats
// that missed a record catch up.
TEST_F(StatsFile, AnOlderSaveFolderStartsEmptyAndTheStartUpCatchesUp) {
  AddRecord(10, 10, 1.0f);
  AddRecord(20, 20, 1.0f);
  SaveStore::CloseAll();
  {
    RecordData records;
    ASSERT_TRUE(records.Load());
    StatsData stats;
    ASSERT_FALSE(stats.Load());
    stats.Begin(records.Count());
  }
  StatsData stats = Reloaded();
  EXPECT_EQ(stats.GetTotals().games, 0);
  EXPECT_EQ(stats.TakenRecords(), 2);
}

// A game played through the typing panel: what the game over writes.
class StatsGame : public test::GameTest {};

TEST_F(StatsGame, TheTypedGameGoesIntoTheStatsAtItsGameOver) {
  EmptyBoard();
  Place(0, 0, 1, "CAT");
  Place(1, 0, 1, "COW");
  Place(2, 0, 1, "CUB");
  Place(0, 1, 2, "DOG");
  Hold(true);
  UIInputPanel* panel = FindObjectOfType<UIInputPanel>();
  ASSERT_NE(panel, nullptr);
  const auto type = [&](const std::string& i_word) {
    for (const char c : i_word) {
      panel->OnClickKey(std::string(1, c), InputSource::Keyboard);
      Frames(6);  // a tenth of a second a key
    }
    panel->OnClickInput(InputSource::Keyboard);
    Frames(1);
  };
  type("CAX");  // left CAT at X
  type("DGO");  // left DOG at G
  type("CAX");
  type("CAT");
  type("COW");
  type("CUB");
  ASSERT_TRUE(_game->FindMatchedBlock("")) << "an empty submit fires the chain of three";
  EXPECT_EQ(_game->_bestChain, 3);
  Hold(false);
  _game->_gameTime = _game->_gameTimeMax;
  Frames(2);
  ASSERT_TRUE(_game->_isGameOver);
  const StatsData* stats = InitManager::GetStatsData();
  ASSERT_NE(stats, nullptr);
  const StatsData::Letters l = stats->LettersOf(InputMethod::Keyboard);
  EXPECT_EQ(l['X' - 'A'].misses, 2);
  EXPECT_EQ(l['G' - 'A'].misses, 1);
  EXPECT_EQ(l['A' - 'A'].misses, 0);
  // Timed: the letters after a word's first. A: CAX twice and CAT; O: DGO, COW.
  EXPECT_EQ(l['A' - 'A'].count, 3);
  EXPECT_EQ(l['O' - 'A'].count, 2);
  EXPECT_NEAR(l['A' - 'A'].time / 3, 0.1f, 0.02f);
  const std::vector<StatsData::MissedWord> want{{"CAT", 2}, {"DOG", 1}};
  EXPECT_EQ(stats->MissedWords(), want);
  EXPECT_EQ(stats->GetTotals().games, 1);
  EXPECT_EQ(stats->GetTotals().letters, 18);
  EXPECT_EQ(stats->GetTotals().bestChain, 3);
  EXPECT_EQ(stats->GetTotals().highestLevel, 1);
  EXPECT_EQ(stats->TakenRecords(), 1);
}

}  // namespace
}  // namespace wf
