// A software window redraws only what changed from one frame to the next. Over the game's own
// screens, played by the bot, every frame it shows must be exactly the frame drawn whole.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/bot/Autoplay.h"
#include "platform/render/Painter.h"
#include "platform/text/TextRenderer.h"
#include "tests/support/SkipTutorial.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// A window-sized output the software renderer draws into, and its painter.
struct Output {
  explicit Output(int i_width, int i_height) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, i_width, i_height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer) painter = std::make_unique<Painter>(renderer, text, surface);
    viewport = LetterboxViewport(i_width, i_height);
  }
  ~Output() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Draw(const DrawList& i_frame, const DrawList* i_onScreen) {
    PaintFrame(*painter, redraw, i_frame, viewport, i_onScreen);
    SDL_RenderPresent(renderer);
  }

  TextRenderer text;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;
  Redraw redraw;
  CanvasViewport viewport;
};

// Pixels that differ between two outputs of one size.
int Differing(const SDL_Surface* i_a, const SDL_Surface* i_b) {
  int count = 0;
  for (int y = 0; y < i_a->h; ++y) {
    const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(i_a->pixels) + y * i_a->pitch);
    const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(i_b->pixels) + y * i_b->pitch);
    for (int x = 0; x < i_a->w; ++x) count += a[x] != b[x];
  }
  return count;
}

class PartialRedraw : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    IMG_Init(IMG_INIT_PNG);
    RegisterGame();
  }

  // Runs frames, each drawn in part on one output and whole on another; answers the share of
  // the output the partial draws covered.
  double Compare(int i_frames) {
    double drawn = 0;
    for (int i = 0; i < i_frames; ++i) {
      _engine->RunFrame();
      DrawList frame = _engine->BuildDrawList();
      _partial.Draw(frame, _hasShown ? &_shown : nullptr);
      _whole.Draw(frame, nullptr);
      const int differing = Differing(_partial.surface, _whole.surface);
      EXPECT_EQ(differing, 0) << "frame " << _engine->FrameCount() << " of " << _engine->ActiveScene();
      if (differing != 0) {
        IMG_SavePNG(_partial.surface, (std::string(::testing::TempDir()) + "partial.png").c_str());
        IMG_SavePNG(_whole.surface, (std::string(::testing::TempDir()) + "whole.png").c_str());
        return -1;
      }
      for (const PixelRect& r : _partial.painter->LastDrawn()) drawn += static_cast<double>(r.w) * r.h;
      _shown = std::move(frame);
      _hasShown = true;
    }
    return drawn / (static_cast<double>(_partial.surface->w) * _partial.surface->h * i_frames);
  }

  Output _partial{450, 800};
  Output _whole{450, 800};
  DrawList _shown;
  bool _hasShown = false;
};

TEST_F(PartialRedraw, APlayedGameShowsWhatWholeFramesShow) {
  _engine->LoadSceneNow("Game");
  test::SkipTutorial(*_engine);
  BuildAutoplay(400, 0.9f, 3);
  const double share = Compare(360);
  EXPECT_GT(share, 0);
  // The board changes in places: most frames redraw a part of the window only.
  EXPECT_LT(share, 0.6);
}

TEST_F(PartialRedraw, TheTitleAndItsSettingsShowWhatWholeFramesShow) {
  _engine->LoadSceneNow("Title");
  EXPECT_GE(Compare(90), 0);
  // The window resized: the next frame is drawn whole, at the new size, whatever changed.
  _partial.redraw.Invalidate();
  EXPECT_GE(Compare(2), 0);
}

}  // namespace
}  // namespace wf
