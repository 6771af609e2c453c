// What one letter costs on the typing panel as the line grows: a letter, then a back, on a line
// already holding N letters (the cursor is placed after each), and a whole line of 60,000
// letters typed from empty. A letter should cost about the same on any length of line.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/scenes/TypingPanelBuild.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UiBuild.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/UIInputPanel.h"

namespace {

struct Panel {
  std::unique_ptr<wf::Engine> engine;
  wf::UIInputPanel* panel = nullptr;
};

Panel MakePanel() {
  wf::Debug::SetEcho(false);
  wf::EngineOptions o;
  o.dataDir = WORDFUSE_BENCH_DATA_DIR;
  o.saveDir = std::filesystem::temp_directory_path() / "wordfuse-typing-bench";
  o.seed = 11;
  o.seedGiven = true;
  Panel p;
  p.engine = std::make_unique<wf::Engine>(std::make_unique<wf::HeadlessBackend>(), o);
  wf::GameManager* game = wf::GameObject::Create("Game")->AddComponent<wf::GameManager>();
  game->SetEnabled(false);  // only the panel is measured
  game->_isGameStart = true;
  p.panel = wf::BuildTypingPanel(wf::ui::MakeCanvas("Canvas"));
  p.engine->RunFrame();
  return p;
}

std::string Letters(std::size_t i_count) {
  std::string s;
  for (std::size_t i = 0; i < i_count; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

void BM_LetterOnALineOf(benchmark::State& state) {
  Panel p = MakePanel();
  p.panel->_textInput->SetText(Letters(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    p.panel->OnClickKey("W");
    p.panel->OnClickBack();
  }
  wf::Debug::Clear();
}
BENCHMARK(BM_LetterOnALineOf)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithALineOf(benchmark::State& state) {
  Panel p = MakePanel();
  p.panel->_textInput->SetText(Letters(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    p.engine->RunFrame();
    benchmark::DoNotOptimize(p.engine->BuildDrawList());
  }
  wf::Debug::Clear();
}
BENCHMARK(BM_FrameWithALineOf)->Arg(10)->Arg(60000)->Unit(benchmark::kMicrosecond);

void BM_TypeSixtyThousandLetters(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Panel p = MakePanel();
    state.ResumeTiming();
    for (int i = 0; i < 60000; ++i) p.panel->OnClickKey(std::string(1, static_cast<char>('A' + i % 26)));
    wf::Debug::Clear();
  }
}
BENCHMARK(BM_TypeSixtyThousandLetters)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
