// One frame of the game screen on a full 7 x 6 board: the core, the board, the blocks and the
// typing panel, with and without building what the frame shows.
#include <benchmark/benchmark.h>

#include "bench/FullBoard.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

using wf::bench::FullBoard;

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
