// The board snapshot, "board.dat": a running game saved when the app goes to the background or
// quits (or the player leaves through the pause menu), resumed on the next visit to the game
// screen, values and blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board/BlockColor.h"
#include "save/DataHeader.h"

namespace wf {

class WordBlock;

class BoardData {
 public:
  BoardData();

  bool IsSaved();
  bool LoadInfo();
  bool LoadBlock();
  // Writes the running game; false when the write failed (the file keeps the earlier snapshot).
  bool Save();
  bool Delete();

  DataHeader _header;

 private:
  // One stored block entry, read and checked against the board; none when it cannot come back.
  struct StoredBlock {
    std::int32_t x = 0, y = 0, color = 0;
    ItemType item = ItemType::None;
    std::string word;
  };
  std::optional<StoredBlock> LoadWordBlock(std::int32_t i_index);
  // The first stored key whose value lies outside what a game can hold; empty when all are sound.
  std::string DamagedKey();
  void SaveWordBlock(std::int32_t i_index, const WordBlock* i_block);
};

}  // namespace wf
