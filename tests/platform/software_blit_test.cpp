// A picture of one colour (a light, a glow) is kept as its alpha only for drawing turned: it must
// put exactly the pixels the whole picture puts, on every kind of target and way of drawing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/render/SoftwareBlit.h"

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
        const CoverageRuns runs = PackCoverage(area, coverage);
        // What blends nothing is not kept: the picture's corners and what lies round the quad.
        if (SDL_RectEquals(&clip, &bounds)) {
          EXPECT_LT(runs.alpha.size(), coverage.size() * 3 / 4);
        }
        ASSERT_TRUE(BlendCoverage(blended.get(), runs, TintedColour(alpha, tint)));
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
  Surface target = Target(SDL_PIXELFORMAT_RGB888), untouched = Target(SDL_PIXELFORMAT_RGB888);
  EXPECT_FALSE(BlendCoverage(target.get(), PackCoverage(SDL_Rect{100, 100, 40, 40}, std::vector<Uint8>(1600, 9)),
                             SDL_Color{1, 2, 3, 255}));
  // Runs that reach past their own alphas or area are refused whole, nothing drawn.
  CoverageRuns broken = PackCoverage(SDL_Rect{10, 10, 40, 40}, std::vector<Uint8>(1600, 9));
  ASSERT_EQ(broken.runs.size(), 40u);
  broken.runs.back().w += 1;
  EXPECT_FALSE(BlendCoverage(target.get(), broken, SDL_Color{1, 2, 3, 255}));
  broken.runs.back().w -= 1;
  broken.alpha.pop_back();
  EXPECT_FALSE(BlendCoverage(target.get(), broken, SDL_Color{1, 2, 3, 255}));
  EXPECT_TRUE(SamePixels(target.get(), untouched.get()));
}

// The upright quad on whole pixels that shows the part i_part of a picture of i_w × i_h at i_at.
TurnedQuad UprightQuad(const SDL_Rect& i_part, int i_w, int i_h, SDL_Point i_at) {
  TurnedQuad q;
  const float x0 = static_cast<float>(i_at.x), y0 = static_cast<float>(i_at.y);
  const float x1 = x0 + static_cast<float>(i_part.w), y1 = y0 + static_cast<float>(i_part.h);
  const float u0 = static_cast<float>(i_part.x) / static_cast<float>(i_w),
              v0 = static_cast<float>(i_part.y) / static_cast<float>(i_h);
  const float u1 = static_cast<float>(i_part.x + i_part.w) / static_cast<float>(i_w),
              v1 = static_cast<float>(i_part.y + i_part.h) / static_cast<float>(i_h);
  const SDL_FPoint pos[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) {
    q.pos[i] = pos[i];
    q.uv[i] = uv[i];
  }
  return q;
}

// An upright copy, texel for pixel, puts the very pixels the turned drawing puts for that quad:
// for both kinds of kept picture, every kind of target, tints, the flash, and parts cut by the
// clip or by the target's edge.
TEST(TurnedPicture, AnUprightCopyDrawsWhatTheTurnedDrawingDraws) {
  Surface light = RadialPicture(SDL_Color{255, 240, 200, 255});
  // Colours that change over the picture, so a texel read from the wrong place shows.
  Surface mixed = RadialPicture(SDL_Color{255, 255, 255, 255});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      Uint8* texel = static_cast<Uint8*>(mixed->pixels) + y * mixed->pitch + x * 4;
      texel[0] = static_cast<Uint8>(x * 4);
      texel[1] = static_cast<Uint8>(y * 4);
    }
  const TurnedSource sources[] = {MakeTurnedSource(light.get()), MakeTurnedSource(mixed.get(), false)};
  ASSERT_TRUE(sources[0].OneColour());
  ASSERT_FALSE(sources[1].OneColour());
  struct Case {
    SDL_Rect part;
    SDL_Point at;
    SDL_Rect clip;
  };
  const Case cases[] = {
      {{0, 0, 64, 64}, {20, 30}, {0, 0, 120, 120}},   // the whole picture
      {{10, 5, 30, 41}, {3, 70}, {0, 0, 120, 120}},   // a part (a slice of a framed panel)
      {{0, 0, 64, 64}, {80, -20}, {0, 0, 200, 200}},  // past the target's edges
      {{7, 9, 50, 50}, {30, 30}, {41, 37, 23, 60}},   // cut by the clip
  };
  for (const TurnedSource& source : sources)
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32})
      for (const SDL_Color tint : {SDL_Color{255, 255, 255, 255}, SDL_Color{43, 51, 80, 255}, SDL_Color{200, 90, 255, 97}})
        for (const bool add : {false, true})
          for (const Case& c : cases) {
            Surface copied = Target(format), turned = Target(format), untouched = Target(format);
            ASSERT_TRUE(DrawUprightPicture(copied.get(), c.clip, source, c.part, c.at, tint, add));
            ASSERT_TRUE(DrawTurnedPicture(turned.get(), c.clip, source, UprightQuad(c.part, 64, 64, c.at), tint, add));
            EXPECT_TRUE(SamePixels(copied.get(), turned.get()))
                << SDL_GetPixelFormatName(format) << (source.OneColour() ? " one colour" : " mixed") << " tint alpha "
                << int{tint.a} << (add ? " added" : "") << " part at " << c.at.x << "," << c.at.y;
            EXPECT_FALSE(SamePixels(copied.get(), untouched.get())) << "nothing was drawn";
          }
  // A part reaching past the picture is refused.
  Surface target = Target(SDL_PIXELFORMAT_RGB888);
  EXPECT_FALSE(DrawUprightPicture(target.get(), SDL_Rect{0, 0, 120, 120}, sources[0], SDL_Rect{40, 0, 30, 10}, SDL_Point{0, 0},
                                  SDL_Color{255, 255, 255, 255}, false));
}

// Coverage is kept as the runs that blend something: a gap of kCoverageGap pixels or more parts
// a row, a shorter one is kept inside its run.
TEST(TurnedPicture, CoverageIsKeptAsTheRunsThatBlendSomething) {
  const SDL_Rect area{5, 7, 60, 3};
  std::vector<Uint8> alpha(180, 0);
  // Row 0: 1–3, a gap of 15, 19–20; row 1: nothing; row 2: 2–4, a gap of 16, 21, and the row's end.
  for (int x : {1, 2, 3, 19, 20}) alpha[static_cast<std::size_t>(x)] = 7;
  for (int x : {2, 3, 4, 21, 59}) alpha[static_cast<std::size_t>(120 + x)] = 9;
  const CoverageRuns runs = PackCoverage(area, alpha);
  struct Expected {
    int x, y, w;
  };
  const Expected expected[] = {{5 + 1, 7, 20}, {5 + 2, 9, 3}, {5 + 21, 9, 1}, {5 + 59, 9, 1}};
  ASSERT_EQ(runs.runs.size(), std::size(expected));
  std::size_t at = 0;
  for (std::size_t i = 0; i < runs.runs.size(); ++i) {
    EXPECT_EQ(runs.runs[i].x, expected[i].x) << i;
    EXPECT_EQ(runs.runs[i].y, expected[i].y) << i;
    EXPECT_EQ(runs.runs[i].w, expected[i].w) << i;
    EXPECT_EQ(runs.runs[i].at, at) << i;
    at += static_cast<std::size_t>(expected[i].w);
  }
  EXPECT_EQ(runs.alpha.size(), at);
  // Blended in, it is the whole coverage blended in.
  Surface packed = Target(SDL_PIXELFORMAT_RGB888), whole = Target(SDL_PIXELFORMAT_RGB888);
  ASSERT_TRUE(BlendCoverage(packed.get(), runs, SDL_Color{250, 10, 90, 255}));
  CoverageRuns dense;
  dense.area = area;
  for (int y = 0; y < 3; ++y) dense.runs.push_back(CoverageRuns::Run{area.x, area.y + y, 60, static_cast<std::size_t>(y) * 60});
  dense.alpha = alpha;
  ASSERT_TRUE(BlendCoverage(whole.get(), dense, SDL_Color{250, 10, 90, 255}));
  EXPECT_TRUE(SamePixels(packed.get(), whole.get()));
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
