/*
 * Works out how far one game, added to the player's earlier totals, goes towards each trophy,
 * using a constant table whose rows hold both the goal and the rule. Progress gates and clamps
 * what a row's rule answers, so the rule's bare number is not yet the progress. WithGame folds a
 * finished game into the totals and belongs after the Progress calls for that game, because the
 * rules over totals add the game themselves. No state is kept between calls.
 */
#include "core/Trophies.h"

#include <algorithm>
#include <cmath>

namespace wf {

namespace {

using G = TrophyGame;
using T = TrophyTotals;

// Letters a minute over the whole game; 0 without time played.
std::int32_t Speed(const G& i_game) {
  // Written as a negated test so that a NaN time also ends here; a plain <= 0 would let it
  // through.
  if (!(i_game.gameTime > 0)) return 0;
  // 300 letters in 120 seconds give 300 * 60 / 120 = 150, just enough for speed_150. The cast
  // below cuts fractions off, so 149.9 is not enough.
  const float speed = static_cast<float>(i_game.letters) * 60.0f / i_game.gameTime;
  // A tiny time can push the quotient to infinity, which has no integer value to cast to.
  return std::isfinite(speed) ? static_cast<std::int32_t>(speed) : 0;
}

// The accuracy in whole percent, rounded down, so 94.9 % is not 95 %; -1 when unknown.
std::int32_t Percent(const G& i_game) {
  // NaN counts as unknown too, since it fails the comparison.
  if (!(i_game.accuracy >= 0)) return -1;
  // The small addend lifts a product that float rounding left just under a whole number, yet 0.949
  // still gives 94.
  return static_cast<std::int32_t>(std::min(1.0f, i_game.accuracy) * 100.0f + 1e-4f);
}

// Tests length alone, by letters typed rather than letters the board took; the rules calling it
// add their own condition on accuracy or Backspaces.
bool IsClean(const G& i_game) { return i_game.lettersTyped >= Trophies::kCleanGameLetters; }

// Summed over bits 0 to 2 this counts distinct kinds: itemKinds 5 (binary 101) gives 1 + 0 + 1 = 2
// of the 3 that all_items needs.
std::int32_t Bit(std::int32_t i_bits, std::int32_t i_n) { return (i_bits >> i_n) & 1; }

// The rows must number Trophies::kCount: more do not compile, and fewer leave rows at the end
// whose null id IndexOf would compare. In accurate_200 the accuracy decides whether letters count
// at all: 150 letters at 96 % show 150 of 200, at 94 % they show 0.
constexpr std::array<TrophyDef, Trophies::kCount> kTrophies{{
    {"first_chain", "First Spark", "Clear your first chain of three", 1, TrophyWhen::Play, "mark_ignite", 0xf08a3c, "1",
     [](const G& g, const T& t) { return t.chains + g.chains; }},
    {"chain_10", "Long Fuse", "Clear a chain of 10 blocks", 10, TrophyWhen::Play, "mark_link", 0xe8623a, "10",
     [](const G& g, const T&) { return g.longestChain; }},
    {"combo_5", "Combo x5", "Reach a combo of 5 in one chain", 5, TrophyWhen::Play, "mark_ignite", 0xd9475a, "x5",
     [](const G& g, const T&) { return g.bestCombo; }},
    {"chains_30", "Chain Reaction", "Clear 30 chains in one game", 30, TrophyWhen::Play, "mark_link", 0xc2508f, "30",
     [](const G& g, const T&) { return g.chains; }},
    {"level_5", "Warming Up", "Reach level 5", 5, TrophyWhen::Play, "icon_trophy", 0x5aa8e0, "5",
     [](const G& g, const T&) { return g.level; }},
    {"level_10", "Halfway There", "Reach level 10", 10, TrophyWhen::Play, "icon_trophy", 0x3f8fe0, "10",
     [](const G& g, const T&) { return g.level; }},
    {"level_20", "Top of the Board", "Reach level 20, the last", 20, TrophyWhen::Play, "icon_trophy", 0x7a5cd6, "20",
     [](const G& g, const T&) { return g.level; }},
    {"score_300", "High Scorer", "Score 300 points in one game", 300, TrophyWhen::Play, "medal_1", 0xe0a82e, "300",
     [](const G& g, const T&) { return g.score; }},
    {"games_10", "Regular", "Finish 10 games", 10, TrophyWhen::GameOver, "icon_record", 0x4caf7a, "10",
     [](const G& g, const T& t) { return t.games + (g.isOver ? 1 : 0); }},
    {"games_100", "Devoted", "Finish 100 games", 100, TrophyWhen::GameOver, "icon_record", 0x2e9b5f, "100",
     [](const G& g, const T& t) { return t.games + (g.isOver ? 1 : 0); }},
    {"accurate_200", "Sharpshooter", "A 95 % game of 200 letters or more", 200, TrophyWhen::GameOver, "mark_start", 0x39b3a8,
     "95%", [](const G& g, const T&) { return Percent(g) >= 95 ? g.letters : 0; }},
    {"perfect_game", "Flawless", "A game of 100 letters or more, no word missed", 1, TrophyWhen::GameOver, "medal_2", 0x8fa3b8,
     "100%", [](const G& g, const T&) { return IsClean(g) && Percent(g) >= 100 ? 1 : 0; }},
    {"no_backspace", "No Looking Back", "A game of 100 letters or more, no Backspace", 1, TrophyWhen::GameOver, "icon_back",
     0x6d7fa8, "0", [](const G& g, const T&) { return IsClean(g) && g.backspaces == 0 ? 1 : 0; }},
    {"speed_150", "Quick Fingers", "Type 150 letters a minute over a game", 150, TrophyWhen::GameOver, "clock", 0xe0c23a, "150",
     [](const G& g, const T&) { return Speed(g); }},
    {"speed_250", "Blazing Keys", "Type 250 letters a minute over a game", 250, TrophyWhen::GameOver, "clock", 0xf07a2a, "250",
     [](const G& g, const T&) { return Speed(g); }},
    {"overtime", "Overtime", "Play one game for 7 minutes", 420, TrophyWhen::GameOver, "item_timebonus", 0x50b0c8, "7:00",
     [](const G& g, const T&) { return static_cast<std::int32_t>(std::max(0.0f, g.gameTime)); }},
    {"all_items", "Full Toolbox", "Set off all three items in one game", 3, TrophyWhen::Play, "item_boomarea", 0xb06ad8, "3",
     [](const G& g, const T&) { return Bit(g.itemKinds, 0) + Bit(g.itemKinds, 1) + Bit(g.itemKinds, 2); }},
    {"items_50", "Demolition", "Set off 50 items in all", 50, TrophyWhen::Play, "item_boomcolor", 0x9c5ac0, "50",
     [](const G& g, const T& t) { return t.items + g.itemsUsed; }},
    {"letters_10k", "Marathon", "Type 10,000 letters in all", 10000, TrophyWhen::Play, "icon_ranking", 0x7c8fb0, "10K",
     [](const G& g, const T& t) { return t.letters + g.letters; }},
    {"chains_500", "Chain Master", "Clear 500 chains in all", 500, TrophyWhen::Play, "mark_ignite", 0xd84a2e, "500",
     [](const G& g, const T& t) { return t.chains + g.chains; }},
}};

}  // namespace

std::span<const TrophyDef> Trophies::All() { return kTrophies; }

// The pointer leads into the constant table, so it stays valid and must not be freed.
const TrophyDef* Trophies::Find(std::string_view i_id) {
  const std::int32_t i = IndexOf(i_id);
  return i < 0 ? nullptr : &kTrophies[static_cast<std::size_t>(i)];
}

std::int32_t Trophies::IndexOf(std::string_view i_id) {
  for (std::size_t i = 0; i < kTrophies.size(); ++i)
    if (i_id == kTrophies[i].id) return static_cast<std::int32_t>(i);
  return -1;
}

std::int32_t Trophies::Progress(const TrophyDef& i_def, const TrophyGame& i_game, const TrophyTotals& i_totals) {
  // Without this gate a quick start would win: 3 letters in the first second already make 180 a
  // minute. It also holds games_10 at 0 during play, even with 9 games in the totals.
  if (i_def.when == TrophyWhen::GameOver && !i_game.isOver) return 0;
  // A longest chain of 14 answers 10 for chain_10, so reaching the goal can be tested by equality.
  return std::clamp(i_def.progress(i_game, i_totals), 0, i_def.goal);
}

TrophyTotals Trophies::WithGame(const TrophyTotals& i_totals, const TrophyGame& i_game) {
  // Sums saturate: a damaged or huge total never wraps round to a small one.
  const auto add = [](std::int32_t a, std::int32_t b) {
    // The sum is taken in 64 bits so it can pass INT32_MAX before being cut back; a negative
    // figure adds nothing.
    const std::int64_t s = static_cast<std::int64_t>(a) + std::max(0, b);
    return static_cast<std::int32_t>(std::min<std::int64_t>(s, INT32_MAX));
  };
  TrophyTotals t = i_totals;
  // Counts the game whatever isOver says, so call this once per finished game.
  t.games = add(t.games, 1);
  t.letters = add(t.letters, i_game.letters);
  t.chains = add(t.chains, i_game.chains);
  t.items = add(t.items, i_game.itemsUsed);
  return t;
}

}  // namespace wf
