// What building the draw list costs on the game screen with a full 7 x 6 board, the HUD and the
// typing panel: during play (a game frame runs between builds, so the clock, the fuse gauge and
// the cursor move) and on a still frame built again, and the idle frame's decision whether to
// present. "allocs" counts the heap allocations one build makes; a steady frame should make none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <utility>

#include "bench/FullBoard.h"
#include "core/GameManager.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// Every allocation of the program is counted; the replacements pair malloc with free, which GCC
// cannot see through once they are inlined into callers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t i_size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(i_size ? i_size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* i_p) noexcept { std::free(i_p); }
void operator delete(void* i_p, std::size_t) noexcept { std::free(i_p); }

namespace {

using wf::bench::FullBoard;

// A fixed number of frames (50 s of play): left to choose its own count, a fast frame runs past
// the five-minute game's end and measures the result panel instead of the board.
constexpr benchmark::IterationCount kPlayFrames = 3000;

void BM_BuildDrawListFullBoard(benchmark::State& state) {
  auto engine = FullBoard();
  long long allocations = 0;
  std::size_t items = 0;
  for (auto _ : state) {
    engine->RunFrame();
    const long long before = g_allocations.load(std::memory_order_relaxed);
    const auto start = std::chrono::steady_clock::now();
    const wf::DrawList& list = engine->BuildDrawList();
    const auto end = std::chrono::steady_clock::now();
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    items = list.items.size();
    benchmark::DoNotOptimize(&list);
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["items"] = static_cast<double>(items);
  state.counters["inPlay"] = wf::GameManager::Instance()->RemainTime() > 0;
  wf::Debug::Clear();
}
BENCHMARK(BM_BuildDrawListFullBoard)
    ->UseManualTime()
    ->Iterations(kPlayFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

void BM_BuildDrawListStillFrame(benchmark::State& state) {
  auto engine = FullBoard();
  engine->BuildDrawList();
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = g_allocations.load(std::memory_order_relaxed);
    const wf::DrawList& list = engine->BuildDrawList();
    benchmark::DoNotOptimize(&list);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  wf::Debug::Clear();
}
BENCHMARK(BM_BuildDrawListStillFrame)->Unit(benchmark::kMicrosecond);

// The idle frame's decision: build this frame's list into a second kept list and compare it with
// the one presented last; only a difference is presented. It needs the draw items' equality,
// which the window's present decision brings; without it the benchmark says so and skips.
template <class Item>
concept Comparable = requires(const Item& i_item) {
  i_item == i_item;
};

template <class Item>
void IdleFrameDecision(benchmark::State& state) {
  if constexpr (Comparable<Item>) {
    auto engine = FullBoard();
    wf::DrawList presented, next;
    engine->BuildDrawList(presented);
    long long presents = 0, allocations = 0;
    for (auto _ : state) {
      const long long before = g_allocations.load(std::memory_order_relaxed);
      engine->BuildDrawList(next);
      const bool changed = next.clearColor != presented.clearColor || next.items != presented.items;
      if (changed) {
        std::swap(next, presented);
        ++presents;
      }
      allocations += g_allocations.load(std::memory_order_relaxed) - before;
      benchmark::DoNotOptimize(changed);
    }
    state.counters["presents"] = static_cast<double>(presents);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    wf::Debug::Clear();
  } else {
    state.SkipWithError("the draw items have no equality yet");
    for (auto _ : state) {
    }
  }
}

void BM_IdleFrameDecision(benchmark::State& state) { IdleFrameDecision<wf::DrawItem>(state); }
BENCHMARK(BM_IdleFrameDecision)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
