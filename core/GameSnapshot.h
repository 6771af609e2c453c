// The state of a running game that outlives the game screen: the values a game goes on from and
// the blocks on its board. The core takes one and resumes from one; the board snapshot file
// only stores it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/BlockColor.h"
#include "core/TypingStats.h"

namespace wf {

struct GameSnapshot {
  // One block as it stands: its cell, colour, item and word.
  struct Block {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // None when the colour is to be drawn anew.
    BlockColor color = BlockColor::None;
    ItemType item = ItemType::None;
    // Empty when the block is to take a free word.
    std::string word;
  };

  std::int32_t level = 1;
  float time = 0;
  float timeMax = 0;
  std::int32_t score = 0;
  std::int32_t totalChar = 0;
  std::int32_t combo = 0;
  std::int32_t comboSum = 0;
  float itemGauge = 0;
  // How the game has been typed so far (zero in a snapshot from before they were kept).
  TypingStats::Counts typing;
  // The game's blocks in the order of its block list. An entry whose block is already gone holds
  // none but keeps its place, so every later block keeps its number.
  std::vector<std::optional<Block>> blocks;
  // The game's blocks are those its stored snapshot holds and has not brought back yet (a resumed
  // game before its start countdown ends): a store keeps them as they are. Otherwise the game has
  // exactly the blocks above, none at all in a new game's countdown.
  bool blocksStored = false;
};

}  // namespace wf
