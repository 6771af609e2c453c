// The stats screen with 10,000 stored records and full letter stats: opening it (the scene
// built with its chart of all the games, its first frame and what that frame shows) must fit
// one frame's budget at 60 frames a second, 16.7 ms. And switching the chart to another
// metric, which builds it again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "core/InitManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "save/RecordData.h"
#include "save/StatsData.h"
#include "screens/UIStats.h"

namespace {

constexpr int kRecords = 10000;

std::unique_ptr<wf::Engine> WithRecords() {
  wf::Debug::SetEcho(false);
  wf::EngineOptions o;
  o.dataDir = WORDFUSE_BENCH_DATA_DIR;
  o.saveDir = std::filesystem::temp_directory_path() / "wordfuse-stats-bench";
  std::filesystem::remove_all(o.saveDir);
  o.seed = 5;
  o.seedGiven = true;
  auto engine = std::make_unique<wf::Engine>(std::make_unique<wf::HeadlessBackend>(), o);
  wf::RegisterGame();
  wf::InitManager::Init();
  auto& list = wf::InitManager::GetRecordData()->_listRecord;
  list.clear();
  for (int i = 0; i < kRecords; ++i) {
    wf::RecordItem r;
    r._score = (i * 7919) % 900;
    r._charTotal = 100 + i % 400;
    r._time = 300 + static_cast<float>(i % 90);
    r._charPerMin = wf::RecordItem::Speed(r._charTotal, r._time);
    r._accuracy = 0.7f + static_cast<float>(i % 30) / 100;
    r._inputMethod = i % 2 ? wf::InputMethod::Keyboard : wf::InputMethod::Screen;
    r._fileIndex = i;
    r._date = "2026/1/1";
    list.push_back(std::move(r));
  }
  wf::GameFigures f;
  f.method = wf::InputMethod::Keyboard;
  for (std::size_t i = 0; i < 26; ++i) {
    f.counts.letterCount[i] = 1000 + static_cast<int>(i);
    f.counts.letterTime[i] = 200 + static_cast<float>(i) * 10;
    f.counts.letterMiss[i] = static_cast<int>(i);
  }
  for (int i = 0; i < 200; ++i)
    f.missedWords.emplace_back(
        "WORD" + std::string(1, static_cast<char>('A' + i % 26)) + std::string(1, static_cast<char>('A' + i / 26)), 1 + i);
  wf::InitManager::GetRecordData()->AddNewData(10, 100, 300, 0.9f, wf::InputMethod::Keyboard);
  wf::InitManager::GetStatsData()->TakeGame(f, *wf::InitManager::GetRecordData());
  return engine;
}

void BM_OpenStats(benchmark::State& state) {
  auto engine = WithRecords();
  std::size_t items = 0;
  for (auto _ : state) {
    engine->LoadSceneNow("Stats");
    // The chart of all the games, as the range button shows it: the larger of the two.
    if (auto* stats = wf::FindObjectOfType<wf::UIStats>(); stats && stats->IsLastGames()) stats->OnClickRange();
    engine->RunFrame();
    const wf::DrawList frame = engine->BuildDrawList();
    items = frame.items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["records"] = kRecords;
  state.counters["drawItems"] = static_cast<double>(items);
  wf::Debug::Clear();
}
BENCHMARK(BM_OpenStats)->Unit(benchmark::kMicrosecond);

void BM_SwitchChartMetric(benchmark::State& state) {
  auto engine = WithRecords();
  engine->LoadSceneNow("Stats");
  engine->RunFrame();
  auto* stats = wf::FindObjectOfType<wf::UIStats>();
  stats->OnClickRange();
  int metric = 0;
  for (auto _ : state) {
    metric = (metric + 1) % 3;
    stats->OnClickMetric(metric);
    engine->RunFrame();
  }
  wf::Debug::Clear();
}
BENCHMARK(BM_SwitchChartMetric)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
