// The records screen with 10,000 stored records: opening it (the scene built, its first frame and
// what that frame shows), and one frame of scrolling by the wheel with what it shows. Then the game
// screen with 10,000 records in rec.dat: the frame in which the time runs out, which adds the game
// to the records and saves them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/App.h"
#include "board/CellManager.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/ScrollRect.h"
#include "platform/Widgets.h"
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

// A save folder of its own under $WF_BENCH_DIR or the temporary folder: the game over writes
// rec.dat there, and the disk decides much of what a durable write costs.
struct SaveFolder {
  SaveFolder() {
    const char* base = std::getenv("WF_BENCH_DIR");
    path = (base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
           ("wf_gameover_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~SaveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// 10,000 records written to rec.dat by the game's own save and read back as a new run reads them,
// so the game over finds them stored, not just held.
std::unique_ptr<wf::Engine> WithStoredRecords(const std::filesystem::path& i_saveDir) {
  wf::Debug::SetEcho(false);
  wf::EngineOptions o;
  o.dataDir = WORDFUSE_BENCH_DATA_DIR;
  o.saveDir = i_saveDir;
  o.seed = 7;
  o.seedGiven = true;
  auto engine = std::make_unique<wf::Engine>(std::make_unique<wf::HeadlessBackend>(), o);
  wf::RegisterGame();
  wf::InitManager::Init();
  // The file as the game leaves it after 10,000 games: every record's keys in one transaction.
  const wf::SaveSettings rec{"rec.dat"};
  {
    wf::SaveStore::Transaction tx(rec);
    wf::SaveStore::Save("fileVer", 0.1f, rec);
    wf::SaveStore::Save("count", std::int32_t{kRecords}, rec);
    for (int i = 0; i < kRecords; ++i) {
      const std::string n = std::to_string(i);
      wf::SaveStore::Save("score_" + n, std::int32_t{50 * (kRecords - i)}, rec);
      wf::SaveStore::Save("charTotal_" + n, std::int32_t{100 + i % 400}, rec);
      wf::SaveStore::Save("time_" + n, 300 + static_cast<float>(i % 90), rec);
      wf::SaveStore::Save("date_" + n, "2026/" + std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28), rec);
      wf::SaveStore::Save("accuracy_" + n, 0.9f, rec);
      wf::SaveStore::Save("input_" + n, "keyboard", rec);
    }
    tx.Commit();
  }
  wf::RecordData* records = wf::InitManager::GetRecordData();
  records->Load();
  return engine;
}

// A game on the screen, its tutorial closed and its board filled, with the time about to run out.
wf::GameManager* GameAboutToEnd(wf::Engine& i_engine) {
  i_engine.LoadSceneNow("Game");
  i_engine.RunFrame();
  for (wf::GameObject* root : i_engine.Roots())
    if (wf::GameObject* close = root->FindDescendant("ButtonTutorialClose"))
      if (auto* button = close->GetComponent<wf::Button>()) button->Press();
  if (wf::CellManager* board = wf::CellManager::Instance()) board->_initTime = 0.001f;
  for (int i = 0; i < 60; ++i) i_engine.RunFrame();  // the start and the first fill over
  wf::GameManager* game = wf::GameManager::Instance();
  if (game && game->_isGameStart && !game->_isGameOver) game->_gameTime = game->_gameTimeMax - 0.001f;
  return game;
}

// The wall time of the one frame in which the time runs out (the game over: the record added and
// saved, the bests stored); the game before it is set up outside the measure. The slowest of the
// two seconds of frames after it (the result panel coming up) is reported beside it.
void BM_GameOverFrameWith10000Records(benchmark::State& state) {
  SaveFolder folder;
  auto engine = WithStoredRecords(folder.path);
  const wf::RecordData* records = wf::InitManager::GetRecordData();
  if (records->Count() != kRecords) state.SkipWithError("the records were not stored");
  double slowest = 0;
  double slowestAfter = 0;
  for (auto _ : state) {
    wf::GameManager* game = GameAboutToEnd(*engine);
    if (!game || !game->_isGameStart || game->_isGameOver) {
      state.SkipWithError("no game running to end");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    engine->RunFrame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!game->_isGameOver) {
      state.SkipWithError("the time did not run out in the measured frame");
      break;
    }
    state.SetIterationTime(seconds);
    if (seconds > slowest) slowest = seconds;
    for (int i = 0; i < 120; ++i) {
      const auto before = std::chrono::steady_clock::now();
      engine->RunFrame();
      const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
      if (frame > slowestAfter) slowestAfter = frame;
    }
  }
  state.counters["records"] = static_cast<double>(records->Count());
  state.counters["slowest_ms"] = slowest * 1000;
  state.counters["after_slowest_ms"] = slowestAfter * 1000;
  engine.reset();
  wf::Debug::Clear();
}
BENCHMARK(BM_GameOverFrameWith10000Records)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
