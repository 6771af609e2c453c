// The board snapshot, "board.dat": a running game saved when the app goes to the background or
// quits (or the player leaves through the pause menu), resumed on the next visit to the game
// screen, values and blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GameSnapshot.h"
#include "core/Replay.h"
#include "save/DataHeader.h"

namespace wf {

class BoardData {
 public:
  BoardData();

  bool IsSaved();
  bool LoadInfo();
  bool LoadBlock();
  // Writes the running game; false when the write failed (the file keeps the earlier snapshot).
  bool Save();
  bool Delete();
  // The replay so far of the stored game, none when the snapshot keeps none (the game kept no
  // replay, a snapshot from before they were kept) or the file is not the one the snapshot names.
  std::optional<Replay> LoadReplay();
  // The replay so far is kept beside the snapshot, in one of two files taking turns: the file the
  // snapshot names is never the one being written, and the snapshot names it with its hash, so
  // a snapshot and the replay it goes with are only ever read together.
  static constexpr const char* kReplayFiles[2] = {"board-a.wfr", "board-b.wfr"};

  DataHeader _header;

 private:
  // One stored block entry, its colour and item as the game knows them.
  GameSnapshot::Block LoadWordBlock(std::int32_t i_index);
  // The first stored key whose value lies outside what a game can hold; empty when all are sound.
  std::string DamagedKey();
  // The stored block count and every block entry ("wx_3" …), as the file holds them now.
  std::vector<std::string> BlockKeys();
  void SaveWordBlock(std::int32_t i_index, const GameSnapshot::Block& i_block);
};

}  // namespace wf
