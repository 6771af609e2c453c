// Each trophy's rule over one game's figures and the totals before it: a table of games just
// short of the goal, at it and past it, and the whole-game trophies that a running game must not
// win.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Trophies.h"

namespace wf {
namespace {

// Checks how far one game's figures, together with the totals before it, count towards each
// trophy. A table row gives a trophy's id, a game, the totals and the progress expected, and one
// loop looks the trophy up and compares. Game sets only the figures a row needs, Over marks that
// game finished, and Tot fills in the totals, so whatever a row leaves out keeps its default.
// Further tests hold the trophy list to its own rules and check how a finished game is added to
// the totals.
struct Case {
  const char* id;
  TrophyGame game;
  TrophyTotals totals;
  std::int32_t progress;
};

// The order is games, letters, chains, items. All four share one type, so swapped arguments would
// compile and quietly test something else.
TrophyTotals Tot(std::int32_t i_games, std::int32_t i_letters, std::int32_t i_chains, std::int32_t i_items) {
  TrophyTotals t;
  t.games = i_games;
  t.letters = i_letters;
  t.chains = i_chains;
  t.items = i_items;
  return t;
}

// Works on a copy and answers it, so it can wrap a Game call or an empty {} inside a table row.
TrophyGame Over(TrophyGame g) {
  g.isOver = true;
  return g;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
TrophyGame Game(void (*i_set)(TrophyGame&)) {
  TrophyGame g;
  i_set(g);
  return g;
}

TEST(Trophies, EachRuleAnswersHowFarAGameAndTheTotalsGo) {
  const Case cases[] = {
      {"first_chain", {}, {}, 0},
      {"first_chain", Game([](TrophyGame& g) { g.chains = 1; }), {}, 1},
      {"first_chain", {}, Tot(0, 0, 4, 0), 1},  // won in an earlier game
      {"chain_10", Game([](TrophyGame& g) { g.longestChain = 9; }), {}, 9},
      {"chain_10", Game([](TrophyGame& g) { g.longestChain = 12; }), {}, 10},
      {"chain_10", Game([](TrophyGame& g) {
         // Many chains, in this game and before it, do not help: only the longest single chain
         // counts, here 3.
         g.chains = 40;
         g.longestChain = 3;
       }),
       Tot(0, 0, 900, 0), 3},
      {"combo_5", Game([](TrophyGame& g) { g.bestCombo = 4; }), {}, 4},
      {"combo_5", Game([](TrophyGame& g) { g.bestCombo = 5; }), {}, 5},
      {"chains_30", Game([](TrophyGame& g) { g.chains = 29; }), Tot(0, 0, 100, 0), 29},  // one game's chains only
      {"level_5", Game([](TrophyGame& g) { g.level = 4; }), {}, 4},
      {"level_10", Game([](TrophyGame& g) { g.level = 10; }), {}, 10},
      {"level_20", Game([](TrophyGame& g) { g.level = 19; }), {}, 19},
      {"level_20", Game([](TrophyGame& g) { g.level = 20; }), {}, 20},
      {"score_300", Game([](TrophyGame& g) { g.score = 299; }), {}, 299},
      {"score_300", Game([](TrophyGame& g) { g.score = 450; }), {}, 300},
      // Games count the finished one itself, never one still running.
      {"games_10", Game([](TrophyGame&) {}), Tot(9, 0, 0, 0), 0},
      {"games_10", Over({}), Tot(9, 0, 0, 0), 10},
      {"games_100", Over({}), Tot(41, 0, 0, 0), 42},
      // 95 % of 200 letters: both halves, rounded down.
      {"accurate_200",
       Over(Game([](TrophyGame& g) {
         // Exactly 0.95 is enough, and 260 letters are held at the goal of 200.
         g.letters = 260;
         g.accuracy = 0.95f;
       })),
       {},
       200},
      {"accurate_200",
       Over(Game([](TrophyGame& g) {
         g.letters = 150;
         g.accuracy = 0.99f;
       })),
       {},
       150},
      {"accurate_200",
       Over(Game([](TrophyGame& g) {
         // Just under the limit gives nothing at all, even with twice the letters: 0.949 is not
         // rounded up to 0.95.
         g.letters = 400;
         g.accuracy = 0.949f;
       })),
       {},
       0},
      {"accurate_200",
       Over(Game([](TrophyGame& g) {
         // A negative accuracy means unknown, as for a game in which nothing was typed, and earns
         // nothing.
         g.letters = 400;
         g.accuracy = -1;
       })),
       {},
       0},
      {"accurate_200",
       Game([](TrophyGame& g) {
         // Both halves are met, but the game is still running and its accuracy could yet fall.
         g.letters = 400;
         g.accuracy = 1;
       }),
       {},
       0},
      {"perfect_game",
       Over(Game([](TrophyGame& g) {
         // This rule counts the letters typed, not those accepted, and 100 of them are the least
         // that win. The next row stops at 99.
         g.lettersTyped = 100;
         g.accuracy = 1;
       })),
       {},
       1},
      {"perfect_game",
       Over(Game([](TrophyGame& g) {
         g.lettersTyped = 99;
         g.accuracy = 1;
       })),
       {},
       0},
      {"perfect_game",
       Over(Game([](TrophyGame& g) {
         g.lettersTyped = 500;
         g.accuracy = 0.99f;
       })),
       {},
       0},
      {"no_backspace",
       Over(Game([](TrophyGame& g) {
         g.lettersTyped = 120;
         g.backspaces = 0;
       })),
       {},
       1},
      {"no_backspace",
       Over(Game([](TrophyGame& g) {
         g.lettersTyped = 120;
         g.backspaces = 1;
       })),
       {},
       0},
      {"no_backspace", Over(Game([](TrophyGame& g) { g.lettersTyped = 20; })), {}, 0},
      {"no_backspace", Game([](TrophyGame& g) { g.lettersTyped = 500; }), {}, 0},
      // Letters a minute over the whole game.
      {"speed_150",
       Over(Game([](TrophyGame& g) {
         // 750 letters in 300 seconds are 2.5 a second, or 150 a minute.
         g.letters = 750;
         g.gameTime = 300;
       })),
       {},
       150},
      {"speed_150",
       Over(Game([](TrophyGame& g) {
         // This comes to 149.8 a minute, which must be cut to 149 and not rounded up to the goal.
         g.letters = 749;
         g.gameTime = 300;
       })),
       {},
       149},
      {"speed_250",
       Over(Game([](TrophyGame& g) {
         g.letters = 2000;
         g.gameTime = 480;
       })),
       {},
       250},
      {"speed_250",
       Over(Game([](TrophyGame& g) {
         // A game of no length must answer 0 and not divide by its time.
         g.letters = 2000;
         g.gameTime = 0;
       })),
       {},
       0},
      {"speed_250",
       Game([](TrophyGame& g) {
         // The speed would be 2000 a minute, but a running game earns nothing here.
         g.letters = 2000;
         g.gameTime = 60;
       }),
       {},
       0},
      {"overtime", Over(Game([](TrophyGame& g) { g.gameTime = 419.9f; })), {}, 419},
      {"overtime", Over(Game([](TrophyGame& g) { g.gameTime = 431; })), {}, 420},
      // The three item kinds, each once, in one game.
      {"all_items",
       Game([](TrophyGame& g) {
         // Each bit stands for one item kind, and two are set. The nine items used do not matter,
         // since repeats of a kind add nothing.
         g.itemKinds = 0b011;
         g.itemsUsed = 9;
       }),
       {},
       2},
      {"all_items", Game([](TrophyGame& g) { g.itemKinds = 0b111; }), {}, 3},
      {"items_50", Game([](TrophyGame& g) { g.itemsUsed = 3; }), Tot(0, 0, 0, 46), 49},
      {"items_50", Game([](TrophyGame& g) { g.itemsUsed = 4; }), Tot(0, 0, 0, 46), 50},
      {"letters_10k", Game([](TrophyGame& g) { g.letters = 200; }), Tot(0, 9700, 0, 0), 9900},
      {"letters_10k", Game([](TrophyGame& g) { g.letters = 300; }), Tot(0, 9700, 0, 0), 10000},
      {"chains_500", Game([](TrophyGame& g) { g.chains = 2; }), Tot(0, 0, 497, 0), 499},
  };
  for (const Case& c : cases) {
    const TrophyDef* def = Trophies::Find(c.id);
    // Stops the test on an unknown id, because the next line dereferences the definition.
    ASSERT_NE(def, nullptr) << c.id;
    EXPECT_EQ(Trophies::Progress(*def, c.game, c.totals), c.progress) << c.id;
  }
}

TEST(Trophies, EveryTrophyHasAnIdNameLinePictureAndGoal) {
  std::set<std::string> ids;
  for (const TrophyDef& d : Trophies::All()) {
    const std::string id = d.id;
    EXPECT_TRUE(ids.insert(id).second) << "twice: " << id;
    EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos) << id;
    EXPECT_FALSE(std::string(d.name).empty()) << id;
    EXPECT_FALSE(std::string(d.line).empty()) << id;
    EXPECT_FALSE(std::string(d.emblem).empty()) << id;
    EXPECT_GE(d.goal, 1) << id;
    // A game that has done nothing (not even reached a level) is no step towards any trophy.
    TrophyGame nothing;
    // The level trophies count the level itself, so level 4 is progress 4. Only a level of 0 can
    // give 0 for every trophy.
    nothing.level = 0;
    EXPECT_EQ(Trophies::Progress(d, nothing, TrophyTotals{}), 0) << id;
  }
  EXPECT_EQ(Trophies::IndexOf("no_such"), -1);
}

TEST(Trophies, TotalsTakeInAFinishedGameAndNeverWrap) {
  TrophyGame g;
  g.letters = 300;
  g.chains = 12;
  g.itemsUsed = 2;
  // Adds one game and its figures to the totals: 3 + 1 games, 10 + 300 letters. The finished flag
  // is not set on g, so WithGame does not depend on it.
  const TrophyTotals t = Trophies::WithGame(Tot(3, 10, 1, 0), g);
  EXPECT_EQ(t.games, 4);
  EXPECT_EQ(t.letters, 310);
  EXPECT_EQ(t.chains, 13);
  EXPECT_EQ(t.items, 2);
  // One more game, or 300 letters on top of INT32_MAX - 5, would overflow. The sums stop at the
  // largest value instead.
  const TrophyTotals full = Trophies::WithGame(Tot(INT32_MAX, INT32_MAX - 5, 0, 0), g);
  EXPECT_EQ(full.games, INT32_MAX);
  EXPECT_EQ(full.letters, INT32_MAX);
}

}  // namespace
}  // namespace wf
