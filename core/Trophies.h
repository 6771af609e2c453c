// The trophies: what each one asks for, as a rule over one game's figures and the player's
// running totals. A rule answers how far the player is (a whole number against the trophy's
// goal); a trophy is won once that reaches the goal. Rules are plain functions of their inputs,
// so the trophy room, the game and the tests all read one truth.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace wf {

// One game as it stands: during play the figures so far, at its end the whole game.
struct TrophyGame {
  std::int32_t level = 1;
  std::int32_t score = 0;
  std::int32_t letters = 0;       // letters of the words the board took
  std::int32_t lettersTyped = 0;  // every letter that went into the line
  std::int32_t backspaces = 0;
  float accuracy = -1;            // 0..1; below 0 when unknown
  float gameTime = 0;             // seconds played
  std::int32_t chains = 0;        // chains of three or more cleared
  std::int32_t longestChain = 0;  // blocks in the longest chain cleared
  std::int32_t bestCombo = 0;     // the highest combo of one chain (blocks past the third)
  std::int32_t itemsUsed = 0;     // items set off
  std::int32_t itemKinds = 0;     // bit per item kind set off (area blast, time bonus, colour blast)
  std::int32_t shuffles = 0;      // re-deals of a board left without a group of three
  bool isOver = false;            // the game has ended: its whole-game figures count
};

// What the player has done over the games before this one (a rule adds this game itself).
struct TrophyTotals {
  std::int32_t games = 0;
  std::int32_t letters = 0;
  std::int32_t chains = 0;
  std::int32_t items = 0;
};

// When a trophy can be won: at once during play (the moment it happens), or only once a game is
// over (a whole game's figures: its speed, its accuracy, games counted).
enum class TrophyWhen : std::uint8_t { Play, GameOver };

struct TrophyDef {
  const char* id;  // stored as "trophy_<id>", reported to the game services as it is
  const char* name;
  const char* line;   // what it asks, one line
  std::int32_t goal;  // progress that wins it; 1 for a trophy without steps
  TrophyWhen when;
  // The picture: an emblem picture on a tile of the colour, with a short mark under it.
  const char* emblem;
  std::uint32_t color;  // 0xRRGGBB
  const char* mark;
  std::int32_t (*progress)(const TrophyGame& i_game, const TrophyTotals& i_totals);
};

class Trophies {
 public:
  static constexpr std::size_t kCount = 20;
  // A whole game this long in letters at least counts for the trophies of a clean game
  // (no Backspace, no miss): a game barely typed proves nothing.
  static constexpr std::int32_t kCleanGameLetters = 100;

  static std::span<const TrophyDef> All();
  // The trophy of that id; none for any other.
  static const TrophyDef* Find(std::string_view i_id);
  static std::int32_t IndexOf(std::string_view i_id);

  // How far this game and these totals take the trophy, 0 … its goal. A game-over trophy gets
  // nothing from a game still running.
  static std::int32_t Progress(const TrophyDef& i_def, const TrophyGame& i_game, const TrophyTotals& i_totals);
  // The totals once the finished game is counted in.
  static TrophyTotals WithGame(const TrophyTotals& i_totals, const TrophyGame& i_game);
};

}  // namespace wf
