// One frame of the game screen on a full 7 x 6 board: the core, the board, the blocks and the
// typing panel, with and without building what the frame shows.
#include <benchmark/benchmark.h>

#include "app/App.h"
#include "board/CellManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

std::unique_ptr<wf::Engine> FullBoard() {
  wf::Debug::SetEcho(false);
  wf::EngineOptions o;
  o.dataDir = WORDFUSE_BENCH_DATA_DIR;
  o.seed = 11;
  o.seedGiven = true;
  auto engine = std::make_unique<wf::Engine>(std::make_unique<wf::HeadlessBackend>(), o);
  wf::RegisterGame();
  engine->LoadSceneNow("Game");
  engine->RunFrame();
  // Every game opens on the tutorial; closing it starts the play (0.4 s, within the frames below).
  for (wf::GameObject* root : engine->Roots())
    if (wf::GameObject* close = root->FindDescendant("ButtonTutorialClose"))
      if (auto* button = close->GetComponent<wf::Button>()) button->Press();
  wf::GameManager* game = wf::GameManager::Instance();
  game->_curLevel = 20;  // the widest block area
  game->InitLevel();
  wf::CellManager::Instance()->_initTime = 0.001f;
  for (int i = 0; i < 120; ++i) engine->RunFrame();  // first fill, everything settled
  return engine;
}

void BM_GameFrame(benchmark::State& state) {
  auto engine = FullBoard();
  const auto blocks = wf::GameManager::Instance()->_listBlock.size();
  for (auto _ : state) engine->RunFrame();
  state.counters["blocks"] = static_cast<double>(blocks);
  wf::Debug::Clear();
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_GameFrameWithDrawList(benchmark::State& state) {
  auto engine = FullBoard();
  for (auto _ : state) {
    engine->RunFrame();
    benchmark::DoNotOptimize(engine->BuildDrawList());
  }
  wf::Debug::Clear();
}
BENCHMARK(BM_GameFrameWithDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
