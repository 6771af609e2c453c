// A picture of one colour (a light, a glow) is kept as its alpha only for drawing turned: it must
// put exactly the pixels the whole picture puts, on every kind of target and way of drawing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/render/TurnedPicture.h"

namespace wf {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* i_surface) const { SDL_FreeSurface(i_surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A 64 × 64 picture of i_colour whose alpha falls off from the middle, gone at the corners.
Surface RadialPicture(SDL_Color i_colour) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double r = std::hypot(x - 31.5, y - 31.5);
      const auto a = static_cast<Uint8>(std::lround(255 * std::max(0.0, 1 - r / 40)));
      const Uint32 texel = SDL_MapRGBA(s->format, i_colour.r, i_colour.g, i_colour.b, a);
      std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &texel, 4);
    }
  return s;
}

// A square of side 90 turned by 30 degrees about (60, 60).
TurnedQuad TurnedSquare() {
  TurnedQuad q;
  const float c = std::cos(0.5236f), sn = std::sin(0.5236f);
  const float corners[4][2] = {{-45, -45}, {45, -45}, {45, 45}, {-45, 45}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    q.pos[i] = SDL_FPoint{60 + c * corners[i][0] - sn * corners[i][1], 60 + sn * corners[i][0] + c * corners[i][1]};
    q.uv[i] = SDL_FPoint{uv[i][0], uv[i][1]};
  }
  return q;
}

// A target with a pattern under the picture, so blending shows.
Surface Target(Uint32 i_format) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, 120, 120, 32, i_format));
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) {
      const Uint32 p = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 2), static_cast<Uint8>(y * 2), static_cast<Uint8>(x ^ y),
                                   200);
      std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &p, 4);
    }
  return s;
}

Uint32 PixelOf(const SDL_Surface* i_s, int i_x, int i_y) {
  Uint32 p = 0;
  std::memcpy(&p, static_cast<const Uint8*>(i_s->pixels) + i_y * i_s->pitch + i_x * 4, 4);
  return p;
}

bool SamePixels(const SDL_Surface* i_a, const SDL_Surface* i_b) {
  for (int y = 0; y < i_a->h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(i_a->pixels) + y * i_a->pitch,
                    static_cast<const Uint8*>(i_b->pixels) + y * i_b->pitch, static_cast<std::size_t>(i_a->w) * 4) != 0)
      return false;
  return true;
}

TEST(TurnedPicture, APictureOfOneColourIsKeptAsItsAlpha) {
  Surface light = RadialPicture(SDL_Color{255, 240, 200, 255});
  const TurnedSource kept = MakeTurnedSource(light.get());
  ASSERT_TRUE(kept.OneColour());
  EXPECT_EQ(kept.Bytes(), 64u * 64u);
  EXPECT_EQ(kept.colour.r, 255);
  EXPECT_EQ(kept.colour.g, 240);
  EXPECT_EQ(kept.colour.b, 200);

  // One texel of another colour where it shows: kept whole.
  Surface mixed = RadialPicture(SDL_Color{255, 240, 200, 255});
  const Uint32 other = SDL_MapRGBA(mixed->format, 10, 240, 200, 90);
  std::memcpy(static_cast<Uint8*>(mixed->pixels) + 30 * mixed->pitch + 30 * 4, &other, 4);
  EXPECT_FALSE(MakeTurnedSource(mixed.get()).OneColour());
  EXPECT_EQ(MakeTurnedSource(mixed.get()).Bytes(), 64u * 64u * 4u);

  // Another colour where nothing shows does not count.
  Surface hidden = RadialPicture(SDL_Color{255, 240, 200, 255});
  const Uint32 clear = SDL_MapRGBA(hidden->format, 0, 0, 0, 0);
  std::memcpy(static_cast<Uint8*>(hidden->pixels), &clear, 4);
  EXPECT_TRUE(MakeTurnedSource(hidden.get()).OneColour());
}

TEST(TurnedPicture, KeptAsAlphaItDrawsWhatTheWholePictureDraws) {
  Surface light = RadialPicture(SDL_Color{255, 240, 200, 255});
  const TurnedSource alpha = MakeTurnedSource(light.get(), true);
  const TurnedSource whole = MakeTurnedSource(light.get(), false);
  ASSERT_TRUE(alpha.OneColour());
  ASSERT_FALSE(whole.OneColour());
  struct Case {
    Uint32 format;
    SDL_Color tint;
    bool add;
  };
  const Case cases[] = {
      {SDL_PIXELFORMAT_RGB888, {255, 233, 168, 204}, false},    // a window's pixels, the light's tint
      {SDL_PIXELFORMAT_ARGB8888, {255, 255, 255, 255}, false},  // with alpha
      {SDL_PIXELFORMAT_RGBA32, {120, 200, 255, 128}, false},    // the screenshots' order of channels
      {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 160}, true},     // the hit flash, added
  };
  const TurnedQuad quad = TurnedSquare();
  for (const Case& c : cases) {
    Surface a = Target(c.format), b = Target(c.format), untouched = Target(c.format);
    const SDL_Rect all{0, 0, 120, 120};
    ASSERT_TRUE(DrawTurnedPicture(a.get(), all, alpha, quad, c.tint, c.add));
    ASSERT_TRUE(DrawTurnedPicture(b.get(), all, whole, quad, c.tint, c.add));
    EXPECT_TRUE(SamePixels(a.get(), b.get())) << SDL_GetPixelFormatName(c.format) << (c.add ? " added" : "");
    EXPECT_FALSE(SamePixels(a.get(), untouched.get())) << "nothing was drawn";

    // A part drawn alone is that part of the whole, and nothing past it.
    Surface part = Target(c.format);
    const SDL_Rect clip{37, 20, 41, 70};
    ASSERT_TRUE(DrawTurnedPicture(part.get(), clip, alpha, quad, c.tint, c.add));
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) {
        const SDL_Point p{x, y};
        const SDL_Surface* expected = SDL_PointInRect(&p, &clip) ? a.get() : untouched.get();
        ASSERT_EQ(PixelOf(part.get(), x, y), PixelOf(expected, x, y)) << x << "," << y << " " << SDL_GetPixelFormatName(c.format);
      }
  }
}

// What a one-colour picture leaves in each pixel, kept and blended in again, is what drawing it
// puts there: on every kind of target (the window's own kind goes a quicker way), for any part.
TEST(TurnedPicture, ItsCoverageBlendedInDrawsWhatDrawingItDraws) {
  Surface light = RadialPicture(SDL_Color{255, 240, 200, 255});
  const TurnedSource alpha = MakeTurnedSource(light.get());
  ASSERT_TRUE(alpha.OneColour());
  const TurnedQuad quad = TurnedSquare();
  const SDL_Rect bounds{0, 0, 120, 120};
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32}) {
    for (const SDL_Color tint : {SDL_Color{255, 233, 168, 204}, SDL_Color{255, 255, 255, 255}, SDL_Color{90, 10, 255, 31}}) {
      for (const SDL_Rect clip : {bounds, SDL_Rect{37, 20, 41, 70}, SDL_Rect{-10, 100, 200, 60}}) {
        Surface drawn = Target(format), blended = Target(format);
        ASSERT_TRUE(DrawTurnedPicture(drawn.get(), clip, alpha, quad, tint, false));
        SDL_Rect area;
        std::vector<Uint8> coverage;
        ASSERT_TRUE(TurnedCoverage(bounds, clip, alpha, quad, tint.a, area, coverage));
        EXPECT_EQ(coverage.size(), static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
        ASSERT_TRUE(BlendCoverage(blended.get(), area, coverage, TintedColour(alpha, tint)));
        EXPECT_TRUE(SamePixels(drawn.get(), blended.get()))
            << SDL_GetPixelFormatName(format) << " tint alpha " << int{tint.a} << " clip " << clip.x << "," << clip.y;
      }
    }
  }
  // A picture kept whole has no coverage; an area past the target is refused.
  Surface mixed = RadialPicture(SDL_Color{255, 240, 200, 255});
  SDL_Rect area;
  std::vector<Uint8> coverage;
  EXPECT_FALSE(TurnedCoverage(bounds, bounds, MakeTurnedSource(mixed.get(), false), quad, 255, area, coverage));
  Surface target = Target(SDL_PIXELFORMAT_RGB888);
  EXPECT_FALSE(BlendCoverage(target.get(), SDL_Rect{100, 100, 40, 40}, std::vector<Uint8>(1600, 9), SDL_Color{1, 2, 3, 255}));
}

TEST(TurnedPicture, AnEmptyPictureOrAnotherKindOfTargetDrawsNothing) {
  const TurnedSource none;
  Surface target = Target(SDL_PIXELFORMAT_RGB888);
  EXPECT_FALSE(
      DrawTurnedPicture(target.get(), SDL_Rect{0, 0, 120, 120}, none, TurnedSquare(), SDL_Color{255, 255, 255, 255}, false));
  Surface light = RadialPicture(SDL_Color{255, 255, 255, 255});
  Surface sixteen(SDL_CreateRGBSurfaceWithFormat(0, 120, 120, 16, SDL_PIXELFORMAT_RGB565));
  EXPECT_FALSE(DrawTurnedPicture(sixteen.get(), SDL_Rect{0, 0, 120, 120}, MakeTurnedSource(light.get()), TurnedSquare(),
                                 SDL_Color{255, 255, 255, 255}, false));
  EXPECT_EQ(MakeTurnedSource(nullptr).w, 0);
}

}  // namespace
}  // namespace wf
