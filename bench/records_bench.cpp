// The records screen with 10,000 stored records: opening it (the scene built, its first frame and
// what that frame shows), and one frame of scrolling by the wheel with what it shows.
#include <benchmark/benchmark.h>

#include "app/App.h"
#include "core/InitManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ScrollRect.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/UIRecord.h"

namespace {

constexpr int kRecords = 10000;

std::unique_ptr<wf::Engine> WithRecords() {
  wf::Debug::SetEcho(false);
  wf::EngineOptions o;
  o.dataDir = WORDFUSE_BENCH_DATA_DIR;
  o.saveDir = std::filesystem::temp_directory_path() / "wordfuse-records-bench";
  o.seed = 5;
  o.seedGiven = true;
  auto engine = std::make_unique<wf::Engine>(std::make_unique<wf::HeadlessBackend>(), o);
  wf::RegisterGame();
  wf::InitManager::Init();  // start-up has run on the title screen before
  auto& list = wf::InitManager::GetRecordData()->_listRecord;
  list.clear();
  for (int i = 0; i < kRecords; ++i) {
    wf::RecordItem r;
    r._rank = i + 1;
    r._score = 50 * (kRecords - i);
    r._charTotal = 100 + i % 400;
    r._time = 60 + static_cast<float>(i % 90);
    r._charPerMin = wf::RecordItem::Speed(r._charTotal, r._time);
    r._date = "2026/" + std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28);
    list.push_back(std::move(r));
  }
  return engine;
}

void BM_OpenRecords(benchmark::State& state) {
  auto engine = WithRecords();
  std::size_t items = 0;
  for (auto _ : state) {
    engine->LoadSceneNow("Record");
    engine->RunFrame();
    const wf::DrawList frame = engine->BuildDrawList();
    items = frame.items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["records"] = kRecords;
  state.counters["drawItems"] = static_cast<double>(items);
  wf::Debug::Clear();
}
BENCHMARK(BM_OpenRecords)->Unit(benchmark::kMicrosecond);

void BM_ScrollRecordsFrame(benchmark::State& state) {
  auto engine = WithRecords();
  engine->LoadSceneNow("Record");
  engine->RunFrame();
  const wf::UIRecord* screen = wf::FindObjectOfType<wf::UIRecord>();
  auto* scroll = screen->_rtContent->gameObject()->Parent()->GetComponent<wf::ScrollRect>();
  float direction = -1;  // down the list, back up at either end
  std::size_t items = 0;
  for (auto _ : state) {
    if (scroll->ScrollPosition() >= scroll->MaxScroll()) direction = 1;
    if (scroll->ScrollPosition() <= 0) direction = -1;
    wf::PlatformEvent wheel = wf::PlatformEvent::Of(wf::PlatformEvent::Type::Wheel);
    wheel.wheel = direction * 3;
    engine->Inject(wheel);
    engine->RunFrame();
    const wf::DrawList frame = engine->BuildDrawList();
    items = frame.items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["drawItems"] = static_cast<double>(items);
  wf::Debug::Clear();
}
BENCHMARK(BM_ScrollRecordsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
