// What a software window's painter spends on the frames of a screen that moves: the result panel
// with its turning light, and a game played by the bot. The frames are recorded headless once
// (the draw lists the game builds), then drawn one after another onto a window-sized output, each
// from the one before as a window redraws them: only what changed. Reported per frame of the game
// (60 a second), so 1 ms here is 60 ms of CPU a second in the window.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/bot/Autoplay.h"
#include "bench/FullBoard.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Painter.h"
#include "platform/text/TextRenderer.h"

namespace {

using namespace wf;

constexpr int kWidth = 450, kHeight = 800;  // the window's size at start
constexpr int kFrames = 240;                // four seconds of the game

std::vector<DrawList> Record(Engine& io_engine, int i_skip, int i_frames = kFrames) {
  for (int i = 0; i < i_skip; ++i) io_engine.RunFrame();
  std::vector<DrawList> frames;
  for (int i = 0; i < i_frames; ++i) {
    io_engine.RunFrame();
    frames.push_back(io_engine.BuildDrawList());
  }
  return frames;
}

// The result panel a few seconds after it has grown in: the light turning behind it.
const std::vector<DrawList>& ResultFrames() {
  static const std::vector<DrawList> frames = [] {
    auto engine = bench::StartedGame(3);
    GameManager* game = GameManager::Instance();
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    game->_gameTime = game->_gameTimeMax - 0.5f;
    auto recorded = Record(*engine, 6 * 60);
    engine.reset();
    Debug::Clear();
    return recorded;
  }();
  return frames;
}

// The bot typing 200 letters a minute, the first twenty seconds of its game.
const std::vector<DrawList>& PlayFrames() {
  static const std::vector<DrawList> frames = [] {
    auto engine = bench::StartedGame(5);
    BuildAutoplay(200, 1, 5);
    auto recorded = Record(*engine, 60, 20 * 60);
    engine.reset();
    Debug::Clear();
    return recorded;
  }();
  return frames;
}

struct Output {
  Output() {
    // A window surface under X has no alpha: 32-bit XRGB.
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    painter = std::make_unique<Painter>(renderer, text, surface);
    viewport = LetterboxViewport(kWidth, kHeight);
  }
  ~Output() {
    painter.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  TextRenderer text;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;
  Redraw redraw;
  CanvasViewport viewport;
};

void PaintFrames(benchmark::State& state, const std::vector<DrawList>& i_frames) {
  IMG_Init(IMG_INIT_PNG);
  Output out;
  // One pass first, so pictures are loaded and kept copies made as in a window that has run.
  for (std::size_t i = 0; i < i_frames.size(); ++i) {
    PaintFrame(*out.painter, out.redraw, i_frames[i], out.viewport, i ? &i_frames[i - 1] : nullptr);
    SDL_RenderPresent(out.renderer);
  }
  double drawnPixels = 0, presented = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < i_frames.size(); ++i) {
      PaintFrame(*out.painter, out.redraw, i_frames[i], out.viewport, &i_frames[i ? i - 1 : i_frames.size() - 1]);
      SDL_RenderPresent(out.renderer);
      const auto& drawn = out.painter->LastDrawn();
      presented += !drawn.empty();
      for (const PixelRect& r : drawn) drawnPixels += static_cast<double>(r.Area());
    }
  }
  const double frames = static_cast<double>(state.iterations()) * static_cast<double>(i_frames.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(frames));
  state.counters["presented"] = presented / frames;
  state.counters["drawnShare"] = drawnPixels / (frames * kWidth * kHeight);
  state.counters["layerItems"] = static_cast<double>(out.redraw.StoredItems());
  state.counters["msPerFrame"] = benchmark::Counter(frames / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same frames at the game's own pace: each drawn after the rest of a 60 Hz tick spent
// asleep, as a window draws them (what the frame touches has gone cold in the caches by then).
void PaintFramesPaced(benchmark::State& state, const std::vector<DrawList>& i_frames) {
  IMG_Init(IMG_INIT_PNG);
  Output out;
  for (std::size_t i = 0; i < i_frames.size(); ++i) {
    PaintFrame(*out.painter, out.redraw, i_frames[i], out.viewport, i ? &i_frames[i - 1] : nullptr);
    SDL_RenderPresent(out.renderer);
  }
  for (auto _ : state) {
    double spent = 0;
    for (std::size_t i = 0; i < i_frames.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      PaintFrame(*out.painter, out.redraw, i_frames[i], out.viewport, &i_frames[i ? i - 1 : i_frames.size() - 1]);
      SDL_RenderPresent(out.renderer);
      const auto end = std::chrono::steady_clock::now();
      spent += std::chrono::duration<double>(end - start).count();
      std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    state.SetIterationTime(spent);
  }
  const double frames = static_cast<double>(state.iterations()) * static_cast<double>(i_frames.size());
  state.counters["msPerFrame"] = benchmark::Counter(frames / 1000.0,
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PaintResultPanel(benchmark::State& state) { PaintFrames(state, ResultFrames()); }
BENCHMARK(BM_PaintResultPanel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PaintActivePlay(benchmark::State& state) { PaintFrames(state, PlayFrames()); }
BENCHMARK(BM_PaintActivePlay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PaintResultPanelPaced(benchmark::State& state) { PaintFramesPaced(state, ResultFrames()); }
BENCHMARK(BM_PaintResultPanelPaced)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PaintActivePlayPaced(benchmark::State& state) { PaintFramesPaced(state, PlayFrames()); }
BENCHMARK(BM_PaintActivePlayPaced)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
