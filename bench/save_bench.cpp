// The save store on real files: a board save (40 blocks), a full record list (10,000 records),
// and loading that list back key by key, the way the game's owners do it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "save/RecordData.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

const SaveSettings kBoard{"board.dat"};
const SaveSettings kRec{"rec.dat"};
constexpr int kRecords = 10000;

// A save folder of its own under $WF_BENCH_DIR or the temporary folder (the disk decides much of
// what a durable save costs, so say where it ran).
struct Folder {
  Folder() {
    const char* base = std::getenv("WF_BENCH_DIR");
    path = (base && *base ? fs::path(base) : fs::temp_directory_path()) / ("wf_save_bench_" + std::to_string(::getpid()));
    fs::remove_all(path);
    Debug::SetEcho(false);
    SaveStore::CloseAll();
    SaveStore::SetFolder(path);
  }
  ~Folder() {
    SaveStore::CloseAll();
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

bool SaveBoard(int i_round) {
  SaveStore::Transaction tx(kBoard);
  SaveStore::Save("saved", true, kBoard);
  SaveStore::Save("level", std::int32_t{3 + i_round % 5}, kBoard);
  SaveStore::Save("time", 12.5f, kBoard);
  SaveStore::Save("timeMax", 90.0f, kBoard);
  SaveStore::Save("score", std::int32_t{12000 + i_round}, kBoard);
  SaveStore::Save("totalchar", std::int32_t{420}, kBoard);
  SaveStore::Save("combo", std::int32_t{2}, kBoard);
  SaveStore::Save("combosum", std::int32_t{17}, kBoard);
  SaveStore::Save("itemgauge", 0.75f, kBoard);
  SaveStore::Save("count", std::int32_t{40}, kBoard);
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    SaveStore::Save("wx_" + n, std::int32_t{i % 8}, kBoard);
    SaveStore::Save("wy_" + n, std::int32_t{i / 8}, kBoard);
    SaveStore::Save("wc_" + n, std::int32_t{i % 5}, kBoard);
    SaveStore::Save("wi_" + n, std::int32_t{0}, kBoard);
    SaveStore::Save("ws_" + n, (i_round + i) % 2 ? "lantern" : "fuse", kBoard);
  }
  return tx.Commit();
}

bool SaveRecords(int i_round) {
  SaveStore::Transaction tx(kRec);
  SaveStore::Save("fileVer", 0.1f, kRec);
  SaveStore::Save("count", std::int32_t{kRecords}, kRec);
  for (int i = 0; i < kRecords; ++i) {
    const std::string n = std::to_string(i);
    SaveStore::Save("score_" + n, std::int32_t{100000 - i + i_round}, kRec);
    SaveStore::Save("charTotal_" + n, std::int32_t{300 + i % 97}, kRec);
    SaveStore::Save("time_" + n, 60.0f + static_cast<float>(i % 50), kRec);
    SaveStore::Save("date_" + n, "2024/" + std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28), kRec);
  }
  return tx.Commit();
}

std::int64_t LoadRecords() {
  std::int64_t sum = 0;
  const std::int32_t count = SaveStore::Load("count", std::int32_t{0}, kRec);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    sum += SaveStore::Load("score_" + n, std::int32_t{0}, kRec);
    sum += SaveStore::Load("charTotal_" + n, std::int32_t{0}, kRec);
    sum += static_cast<std::int64_t>(SaveStore::Load("time_" + n, 0.0f, kRec));
    sum += static_cast<std::int64_t>(SaveStore::LoadString("date_" + n, "", kRec).size());
  }
  return sum;
}

void BM_SaveBoard40Blocks(benchmark::State& state) {
  Folder f;
  int round = 0;
  if (!SaveBoard(round)) state.SkipWithError("save failed");
  for (auto _ : state)
    if (!SaveBoard(++round)) state.SkipWithError("save failed");
  state.counters["keys"] = 210;
}
BENCHMARK(BM_SaveBoard40Blocks)->Unit(benchmark::kMillisecond);

void BM_SaveRecords10000(benchmark::State& state) {
  Folder f;
  int round = 0;
  if (!SaveRecords(round)) state.SkipWithError("save failed");
  for (auto _ : state)
    if (!SaveRecords(++round)) state.SkipWithError("save failed");
  state.counters["keys"] = 4 * kRecords + 2;
  state.counters["file_MiB"] = static_cast<double>(fs::file_size(f.path / "rec.dat")) / (1 << 20);
}
BENCHMARK(BM_SaveRecords10000)->Unit(benchmark::kMillisecond);

// The game's own save at a game over with 10,000 records stored: the new record added and written
// (the file keeps the play order, so only the new record's keys and the count are written).
void BM_GameOverRecordSaveWith10000(benchmark::State& state) {
  Folder f;
  if (!SaveRecords(0)) state.SkipWithError("save failed");
  wf::RecordData records;
  if (!records.Load()) state.SkipWithError("load failed");
  int round = 0;
  for (auto _ : state) records.AddNewData(500 + ++round % 300, 900, 300.0f, 0.95f, wf::InputMethod::Keyboard);
  state.counters["stored"] = static_cast<double>(records.Count());
}
BENCHMARK(BM_GameOverRecordSaveWith10000)->Unit(benchmark::kMillisecond);

// The list loaded key by key through the open connection.
void BM_LoadRecords10000(benchmark::State& state) {
  Folder f;
  if (!SaveRecords(0)) state.SkipWithError("save failed");
  for (auto _ : state) benchmark::DoNotOptimize(LoadRecords());
  state.counters["loads"] = 4 * kRecords + 1;
}
BENCHMARK(BM_LoadRecords10000)->Unit(benchmark::kMillisecond);

// The same in a fresh run: opening and checking the file (quick_check) included.
void BM_OpenAndLoadRecords10000(benchmark::State& state) {
  Folder f;
  if (!SaveRecords(0)) state.SkipWithError("save failed");
  for (auto _ : state) {
    SaveStore::CloseAll();
    benchmark::DoNotOptimize(LoadRecords());
  }
}
BENCHMARK(BM_OpenAndLoadRecords10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
