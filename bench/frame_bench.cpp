// One frame of the game screen on a full 7 x 6 board: the core, the board, the blocks and the
// typing panel, with and without building what the frame shows; and a whole five-minute game.
#include <benchmark/benchmark.h>

#include <cstdint>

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
BENCHMARK(BM_GameFrameWithDrawList)
    ->Iterations(kPlayFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

// A whole five-minute game on the full board, headless as the bot and the tests run it: the game
// logic and the engine's bookkeeping of every frame, nothing drawn.
void BM_FiveMinuteGame(benchmark::State& state) {
  std::uint64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = FullBoard();
    wf::GameManager* game = wf::GameManager::Instance();
    const std::uint64_t first = engine->FrameCount();
    state.ResumeTiming();
    // Five minutes of frames at most: the game may also end early when the board runs over.
    while (game->RemainTime() > 0 && engine->FrameCount() - first < 5 * 60 * 60) engine->RunFrame();
    frames = engine->FrameCount() - first;
    state.PauseTiming();
    engine.reset();
    wf::Debug::Clear();
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_FiveMinuteGame)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
