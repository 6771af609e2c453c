// The trophies in play and in "stats.dat": won the moment they happen and stored at once, a
// finished game's figures stored with its record, every game counted once even when the app is
// killed between the record and the trophies, nothing won by the bot or a replay re-run, a
// damaged trophy value dropping only the trophies' keys, and the game services told.
#include <algorithm>
#include <optional>

#include "core/InitManager.h"
#include "platform/services/LocalGameServices.h"
#include "save/RecordData.h"
#include "save/TrophyData.h"
#include "tests/core/game_fixture.h"

namespace wf {
namespace {

std::optional<SaveStore::Value> Stored(const std::string& i_key) {
  const auto entries = SaveStore::Inspect(SaveSettings{TrophyData::kFileName});
  if (!entries) return std::nullopt;
  for (const auto& e : *entries)
    if (e.key == i_key) return e.value;
  return std::nullopt;
}

std::int32_t StoredInt(const std::string& i_key) {
  const auto v = Stored(i_key);
  return v && std::holds_alternative<std::int32_t>(*v) ? std::get<std::int32_t>(*v) : -1;
}

std::vector<std::string> WonIds(const GameManager& i_game) {
  std::vector<std::string> ids;
  for (const std::int32_t i : i_game._listTrophyWon) ids.emplace_back(Trophies::All()[static_cast<std::size_t>(i)].id);
  return ids;
}

class TrophyPlay : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    EmptyBoard();
    UseRow(Row(1, 3, 2.0f, 2, 100));
    _game->_delTrophy.Add([this](std::int32_t i) { _raised.push_back(i); });
  }
  // Three red blocks in a row, chained and fired with an empty Enter.
  void ClearChainOfThree(int i_y, const char* a, const char* b, const char* c) {
    Place(1, i_y, 1, a);
    Place(2, i_y, 1, b);
    Place(3, i_y, 1, c);
    ASSERT_TRUE(_game->FindMatchedBlock(a));
    ASSERT_TRUE(_game->FindMatchedBlock(b));
    ASSERT_TRUE(_game->FindMatchedBlock(c));
    ASSERT_TRUE(_game->FindMatchedBlock(""));
  }
  void EndGame() {
    _game->_gameTimeMax = _game->_gameTime;
    Frames(2);
    ASSERT_TRUE(_game->_isGameOver);
  }
  std::vector<std::int32_t> _raised;
};

TEST_F(TrophyPlay, TheFirstChainIsWonTheMomentItClearsAndStoredAtOnce) {
  ClearChainOfThree(0, "ANT", "BEE", "COW");
  // Won in the same call that cleared the chain, before any frame or game over.
  EXPECT_EQ(WonIds(*_game), std::vector<std::string>{"first_chain"});
  EXPECT_EQ(_raised, std::vector<std::int32_t>{Trophies::IndexOf("first_chain")});
  EXPECT_EQ(StoredInt("trophy_first_chain"), 1);
  EXPECT_TRUE(TrophyData::Shared().IsUnlocked(static_cast<std::size_t>(Trophies::IndexOf("first_chain"))));
  Frames(2);  // the stand-in answers a frame later
  const auto reported = LocalGameServices::Achievements();
  EXPECT_EQ(reported, std::vector<std::string>{"first_chain"});

  // A second chain wins it no second time.
  Frames(60);
  ClearChainOfThree(0, "DOG", "EEL", "OWL");
  EXPECT_EQ(_raised.size(), 1u);
}

TEST_F(TrophyPlay, AGameOverStoresTheTotalsTheRecordCountAndWholeGameTrophies) {
  ClearChainOfThree(0, "ANT", "BEE", "COW");
  EndGame();
  // Nothing was typed through the keys here, so the typed-letter trophies stay locked; the game
  // counts in the totals with its record.
  EXPECT_EQ(StoredInt("trophy_games"), 1);
  EXPECT_EQ(StoredInt("trophy_chains"), 1);
  EXPECT_EQ(StoredInt("trophy_letters"), 9);
  EXPECT_EQ(StoredInt("trophy_records"), InitManager::GetRecordData()->Count());
  EXPECT_EQ(StoredInt("trophy_games_10"), 1);
  EXPECT_EQ(StoredInt("trophy_no_backspace"), -1) << "not won, never written";
}

TEST_F(TrophyPlay, TheBotsGamesAndReplayReRunsWinNothing) {
  for (const bool demo : {false, true}) {
    _game->_isBotGame = !demo;
    _game->_isDemoGame = demo;
    ClearChainOfThree(0, demo ? "DOG" : "ANT", demo ? "EEL" : "BEE", demo ? "OWL" : "COW");
    Frames(60);
    EXPECT_TRUE(_game->_listTrophyWon.empty()) << (demo ? "demo" : "bot");
  }
  EXPECT_TRUE(_raised.empty());
  EXPECT_EQ(StoredInt("trophy_first_chain"), -1);
  _game->_isDemoGame = false;  // a headless bot game writes its record: the trophies pass it by
  _game->_isBotGame = true;
  EndGame();
  EXPECT_EQ(StoredInt("trophy_games"), -1);
  EXPECT_EQ(StoredInt("trophy_records"), InitManager::GetRecordData()->Count());
  Frames(2);
  EXPECT_TRUE(LocalGameServices::Achievements().empty());
}

TEST_F(TrophyPlay, EveryItemKindInOneGameWinsTheToolbox) {
  _game->OnItemUsed(ItemType::BoomArea);
  _game->OnItemUsed(ItemType::TimeBonus);
  _game->OnItemUsed(ItemType::TimeBonus);
  EXPECT_TRUE(_game->_listTrophyWon.empty());
  _game->OnItemUsed(ItemType::BoomColor);
  EXPECT_EQ(WonIds(*_game), std::vector<std::string>{"all_items"});
  EXPECT_EQ(_game->_trophyFigures.itemsUsed, 4);
}

TEST_F(TrophyPlay, AnItemSetOffByAClearedBlockCountsForTheGame) {
  Place(1, 0, 1, "ANT", ItemType::TimeBonus);
  Place(2, 0, 1, "BEE");
  Place(3, 0, 1, "COW");
  for (const char* w : {"ANT", "BEE", "COW", ""}) ASSERT_TRUE(_game->FindMatchedBlock(w));
  Frames(30);
  EXPECT_EQ(_game->_trophyFigures.itemsUsed, 1);
  EXPECT_EQ(_game->_trophyFigures.itemKinds, 0b010);
}

// A game whose record went in but whose trophies did not (killed between the two): the next
// start takes it in from its record, once; later starts do not count it again.
TEST_F(TrophyPlay, AGameKilledBetweenItsRecordAndItsTrophiesCountsOnceAtTheNextStart) {
  EndGame();
  ASSERT_EQ(StoredInt("trophy_games"), 1);
  const std::int32_t taken = StoredInt("trophy_records");
  // The record of a game the trophies never saw: 300 letters in 60 s at 97 %.
  InitManager::GetRecordData()->AddNewData(40, 300, 60, 0.97f);
  for (int run = 0; run < 2; ++run) {
    NewRun();
    TrophyData& t = TrophyData::Shared();
    EXPECT_EQ(t.Totals().games, 2) << "run " << run;
    EXPECT_EQ(t.RecordsTaken(), taken + 1);
    EXPECT_TRUE(t.IsUnlocked(static_cast<std::size_t>(Trophies::IndexOf("accurate_200"))));
    EXPECT_TRUE(t.IsUnlocked(static_cast<std::size_t>(Trophies::IndexOf("speed_250"))));
    EXPECT_EQ(StoredInt("trophy_games"), 2);
  }
}

class TrophyStore : public test::EngineTest {};

// A value no game writes drops the trophies' keys, and only those: the statistics' keys of the
// same file are another owner's and stay.
TEST_F(TrophyStore, ADamagedTrophyValueDropsOnlyTheTrophyKeys) {
  struct Case {
    const char* key;
    SaveStore::Value value;
    bool damaged;
  };
  const Case cases[] = {
      {"trophy_level_5", std::int32_t{5}, false},  // at its goal
      {"trophy_level_5", std::int32_t{6}, true},   // past it
      {"trophy_chain_10", std::int32_t{-1}, true},
      {"trophy_games", std::int32_t{-3}, true},
      {"trophy_records", std::string("many"), true},
      {"trophy_future_one", std::int32_t{7}, false},  // a trophy this build does not know
  };
  for (const Case& c : cases) {
    SaveStore::CloseAll();
    std::filesystem::remove_all(_saveDir);
    const SaveSettings file{TrophyData::kFileName};
    std::visit([&](const auto& v) { SaveStore::Save(c.key, v, file); }, c.value);
    SaveStore::Save("trophy_letters", std::int32_t{50}, file);
    SaveStore::Save("letters", std::string("A:3"), file);
    SaveStore::Save("fileVer", 0.1f, file);
    TrophyData t;
    EXPECT_EQ(t.Load(), !c.damaged) << c.key;
    EXPECT_EQ(t.Totals().letters, c.damaged ? 0 : 50) << c.key;
    EXPECT_EQ(SaveStore::KeyExists("trophy_letters", file), !c.damaged) << c.key;
    EXPECT_TRUE(SaveStore::KeyExists("letters", file)) << c.key;
    EXPECT_TRUE(SaveStore::KeyExists("fileVer", file)) << c.key;
  }
}

TEST_F(TrophyStore, AFinishedGameRaisesProgressNeverLowersIt) {
  TrophyData t;
  t.Load();
  TrophyGame g;
  g.level = 4;
  g.longestChain = 6;
  EXPECT_TRUE(t.DuringPlay(g).empty());
  g.level = 3;
  g.longestChain = 4;
  const auto won = t.FinishGame(g, 1);
  EXPECT_TRUE(won.empty());
  TrophyData again;
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.ProgressOf(static_cast<std::size_t>(Trophies::IndexOf("level_10"))), 4);
  EXPECT_EQ(again.ProgressOf(static_cast<std::size_t>(Trophies::IndexOf("chain_10"))), 6);
  EXPECT_EQ(again.Totals().games, 1);
  EXPECT_EQ(again.RecordsTaken(), 1);
}

}  // namespace
}  // namespace wf
