// One frame of the game screen on a full 7 x 6 board: the core, the board, the blocks and the
// typing panel, with and without building what the frame shows.
#include <benchmark/benchmark.h>

#include "bench/FullBoard.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

using wf::bench::FullBoard;

// A fixed number of frames (50 s of play): left to choose its own count, a fast frame runs past
// the five-minute game's end and measures the result panel instead of the board.
constexpr benchmark::IterationCount kPlayFrames = 3000;

void BM_GameFrame(benchmark::State& state) {
  auto engine = FullBoard();
  const auto blocks = wf::GameManager::Instance()->_listBlock.size();
  for (auto _ : state) engine->RunFrame();
  state.counters["blocks"] = static_cast<double>(blocks);
  state.counters["inPlay"] = wf::GameManager::Instance()->RemainTime() > 0;
  wf::Debug::Clear();
}
BENCHMARK(BM_GameFrame)->Iterations(kPlayFrames)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMicrosecond);

void BM_GameFrameWithDrawList(benchmark::State& state) {
  auto engine = FullBoard();
  for (auto _ : state) {
    engine->RunFrame();
    benchmark::DoNotOptimize(engine->BuildDrawList());
  }
  wf::Debug::Clear();
}
BENCHMARK(BM_GameFrameWithDrawList)->Iterations(kPlayFrames)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
