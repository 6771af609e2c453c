// The game screen on a full 7 x 6 board at the widest level, every block settled, the tutorial
// closed: the HUD, the board and the typing panel as a player sees them in play.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/App.h"
#include "board/CellManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/headless/HeadlessBackend.h"

namespace wf::bench {

// A save folder of the benchmarks' own, emptied first: the games they play keep records and
// replays, which must not land in the folder the benchmark was started from.
inline std::filesystem::path SaveFolder() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "wordfuse-bench";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return folder;
}

// The game screen, headless, with the tutorial's button pressed: every game opens on the
// tutorial, and closing it starts the play (0.4 s later).
inline std::unique_ptr<Engine> StartedGame(std::uint64_t i_seed) {
  Debug::SetEcho(false);
  EngineOptions o;
  o.dataDir = WORDFUSE_BENCH_DATA_DIR;
  o.saveDir = SaveFolder();
  o.seed = i_seed;
  o.seedGiven = true;
  auto engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(), o);
  RegisterGame();
  engine->LoadSceneNow("Game");
  engine->RunFrame();
  for (GameObject* root : engine->Roots())
    if (GameObject* close = root->FindDescendant("ButtonTutorialClose"))
      if (auto* button = close->GetComponent<Button>()) button->Press();
  return engine;
}

inline std::unique_ptr<Engine> FullBoard() {
  auto engine = StartedGame(11);
  GameManager* game = GameManager::Instance();
  game->_curLevel = 20;  // the widest block area
  game->InitLevel();
  CellManager::Instance()->_initTime = 0.001f;
  for (int i = 0; i < 120; ++i) engine->RunFrame();  // first fill, everything settled
  return engine;
}

}  // namespace wf::bench
