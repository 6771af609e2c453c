// Replays of the bot's game at 300 characters a minute (accuracy 0.95, the rate of the fastest
// typists the level table is tuned for): the time --verify takes to re-run one, and the size of
// its file, whole and per five minutes of game time (counters "bytes", "gameSeconds",
// "bytesPer5Min"). The game itself runs longer than five minutes: its levels and items add time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include "app/App.h"
#include "app/ReplayCheck.h"
#include "core/Replay.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = WORDFUSE_BENCH_DATA_DIR;

// One bot game played headless into a scratch save folder: its replay file's bytes.
std::string MakeReplay(const std::string& i_speed, const std::string& i_seed) {
  const fs::path dir = fs::temp_directory_path() / ("wordfuse-replay-bench-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  wf::Debug::SetEcho(false);
  std::streambuf* out = std::cout.rdbuf(nullptr);  // the bot's result line
  wf::RunApp({"--headless", "--autoplay", i_speed, "--games", "1", "--seed", i_seed, "--save-dir", dir.string(), "--data-dir",
              kData.string()},
             nullptr);
  std::cout.rdbuf(out);
  std::ifstream in(dir / "replays/00000001.wfr", std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  fs::remove_all(dir, ec);
  return bytes;
}

void BM_VerifyReplay300Cpm(benchmark::State& state) {
  static const std::string bytes = MakeReplay("300:0.95", "27");
  const auto replay = wf::Replay::Decode(bytes);
  if (!replay) {
    state.SkipWithError("the bot's game wrote no replay");
    return;
  }
  bool valid = true;
  for (auto _ : state) {
    const wf::ReplayVerdict v = wf::CheckReplay(*replay, kData);
    valid = valid && v.valid;
    benchmark::DoNotOptimize(v.valid);
  }
  if (!valid) state.SkipWithError("the replay did not verify");
  const double seconds = replay->result.gameTime;
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["gameSeconds"] = seconds;
  state.counters["bytesPer5Min"] = static_cast<double>(bytes.size()) * 300.0 / seconds;
  state.counters["events"] = static_cast<double>(replay->events.size());
}
BENCHMARK(BM_VerifyReplay300Cpm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reading alone: the bytes to a replay, all bounds checked.
void BM_ReadReplay300Cpm(benchmark::State& state) {
  static const std::string bytes = MakeReplay("300:0.95", "27");
  for (auto _ : state) benchmark::DoNotOptimize(wf::Replay::Decode(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadReplay300Cpm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
