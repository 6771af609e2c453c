// The software window's painting: a nine-sliced panel at a window's scale without seams, pictures
// kept at the size they are shown (the same pixels as stretching them each time), frames drawn in
// part (the same pixels as drawing them whole), where the parts lie, and the text runs let go
// once no frame uses them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/render/Painter.h"
#include "platform/text/TextRenderer.h"
#include "tests/support/DataRootTest.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

// An output of a window's size (450 × 800, the canvas at 0.625) that the software renderer draws into.
// i_direct false: the painter is not told the surface, so turned pictures go through SDL's
// triangles (as they would on an output it cannot reach).
struct Output {
  explicit Output(bool i_direct = true) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    painter = std::make_unique<Painter>(renderer, text, i_direct ? surface : nullptr);
    viewport = LetterboxViewport(450, 800);
  }
  ~Output() {
    painter.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Draw(const DrawList& i_frame, const DrawList* i_onScreen = nullptr) {
    PaintFrame(*painter, redraw, i_frame, viewport, i_onScreen);
    SDL_RenderPresent(renderer);
  }
  Uint32 Pixel(int i_x, int i_y) const {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + i_y * surface->pitch)[i_x];
  }
  // Pixels where some channel differs from the other output's by more than i_levels.
  int FarFrom(const Output& i_other, int i_levels) const {
    int count = 0;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const Uint32 a = Pixel(x, y), b = i_other.Pixel(x, y);
        int worst = 0;
        for (int shift : {0, 8, 16})
          worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
        count += worst > i_levels;
      }
    return count;
  }
  int DifferingFrom(const Output& i_other) const {
    int count = 0;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) count += Pixel(x, y) != i_other.Pixel(x, y);
    return count;
  }

  TextRenderer text;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;
  Redraw redraw;
  CanvasViewport viewport;
};

// Frames drawn one after another on an output that redraws only what changed, beside one that
// draws each whole.
struct PartAndWhole {
  // Draws the next frame on both (the first is drawn whole on both); the pixels they differ in.
  int Draw(const DrawList& i_next) {
    partial.Draw(i_next, drawn ? &shown : nullptr);
    whole.Draw(i_next);
    shown = i_next;
    drawn = true;
    return partial.DifferingFrom(whole);
  }
  Output partial, whole;
  DrawList shown;
  bool drawn = false;
};

DrawItem Quad(float i_x0, float i_y0, float i_x1, float i_y1, Color i_color, std::string i_picture = {}, float i_u0 = 0,
              float i_v0 = 0, float i_u1 = 1, float i_v1 = 1) {
  DrawItem item;
  item.mesh.picture = std::move(i_picture);
  item.mesh.color = i_color;
  item.mesh.vertices = {
      {{i_x0, i_y0}, {i_u0, i_v0}}, {{i_x1, i_y0}, {i_u1, i_v0}}, {{i_x1, i_y1}, {i_u1, i_v1}}, {{i_x0, i_y1}, {i_u0, i_v1}}};
  item.mesh.indices = {0, 1, 2, 0, 2, 3};
  return item;
}

DrawItem TextItem(std::string i_text, int i_size, Vec2 i_pos, float i_scale = 1, bool i_outline = false) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text.text = std::move(i_text);
  item.text.fontSize = i_size;
  item.text.pos = i_pos;
  item.text.scale = i_scale;
  item.text.outline = i_outline;
  item.text.outlineWidth = 3;
  return item;
}

// A picture turned about its centre by i_degrees: not an upright rectangle, so drawn as triangles.
DrawItem Turned(float i_cx, float i_cy, float i_half, float i_degrees, const std::string& i_picture) {
  DrawItem item = Quad(0, 0, 0, 0, Color(1, 1, 1, 0.8f), i_picture);
  const float r = i_degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
  const Vec2 corners[4] = {{-i_half, -i_half}, {i_half, -i_half}, {i_half, i_half}, {-i_half, i_half}};
  for (int i = 0; i < 4; ++i)
    item.mesh.vertices[static_cast<std::size_t>(i)].pos = {i_cx + corners[i].x * c - corners[i].y * s,
                                                           i_cy + corners[i].x * s + corners[i].y * c};
  return item;
}

class SoftwarePainter : public test::DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    IMG_Init(IMG_INIT_PNG);
  }
};

// A panel of nine pieces, as the draw-list builder slices one: corners 40 canvas pixels, the
// picture's quarter; at 0.625 the pieces meet between output pixels.
std::vector<DrawItem> NineSliced(float i_x0, float i_y0, float i_x1, float i_y1, const std::string& i_picture) {
  const float xs[4] = {i_x0, i_x0 + 40, i_x1 - 40, i_x1}, ys[4] = {i_y0, i_y0 + 40, i_y1 - 40, i_y1};
  const float us[4] = {0, 0.25f, 0.75f, 1};
  std::vector<DrawItem> out;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      out.push_back(Quad(xs[x], ys[y], xs[x + 1], ys[y + 1], Color::White(), i_picture, us[x], us[y], us[x + 1], us[y + 1]));
  return out;
}

TEST_F(SoftwarePainter, ANineSlicedPanelShowsNoSeamsAtAWindowsScale) {
  Output out;
  DrawList frame;
  frame.clearColor = Color(0, 0, 0, 1);
  for (const DrawItem& piece : NineSliced(101.9f, 203.7f, 613.1f, 924.9f, "Pictures/panel")) frame.items.push_back(piece);
  out.Draw(frame);
  // The panel's middle is one colour (a little see-through): across the seams between its middle
  // and its edges' inner parts, a row and a column through the panel keep that one colour.
  const int midY = static_cast<int>(555 * 0.625f), midX = static_cast<int>(356 * 0.625f);
  // (A window shows no alpha: colours only.)
  const auto colour = [&](int x, int y) { return out.Pixel(x, y) & 0xffffffu; };
  const Uint32 inside = colour(midX, midY);
  for (int x = static_cast<int>(101.9f * 0.625f) + 6; x < static_cast<int>(613.1f * 0.625f) - 6; ++x)
    EXPECT_EQ(colour(x, midY), inside) << "column " << x;
  for (int y = static_cast<int>(203.7f * 0.625f) + 6; y < static_cast<int>(924.9f * 0.625f) - 6; ++y)
    EXPECT_EQ(colour(midX, y), inside) << "row " << y;
}

TEST_F(SoftwarePainter, APictureKeptAtItsShownSizeShowsWhatStretchingItShows) {
  DrawList frame;
  frame.clearColor = Color(0.1f, 0.2f, 0.3f, 1);
  frame.items.push_back(Quad(33.3f, 71.9f, 211.1f, 260.2f, Color(1, 0.9f, 0.8f, 0.9f), "Pictures/block_red"));
  frame.items.push_back(Quad(150.5f, 100.25f, 401.75f, 377.5f, Color::White(), "Pictures/glow"));
  DrawItem flashed = Quad(300, 500, 428, 628, Color(0.5f, 0.5f, 0.5f, 1), "Pictures/cell");
  flashed.mesh.flash = true;
  frame.items.push_back(flashed);
  Output stretched, kept;
  stretched.Draw(frame);  // a first sight: stretched on the way
  ASSERT_EQ(stretched.painter->CachedScaledBytes(), 0u);
  kept.Draw(frame);
  kept.Draw(frame);  // seen twice in a row: kept at the shown size
  EXPECT_EQ(kept.painter->CachedScaled(), 3u);
  EXPECT_GT(kept.painter->CachedScaledBytes(), 0u);
  EXPECT_EQ(kept.DifferingFrom(stretched), 0);
  // A part no frame draws any more is let go.
  DrawList empty;
  for (std::uint64_t i = 0; i <= PictureCache::kScaledKeepFrames + PictureCache::kStaleSweepFrames; ++i) kept.Draw(empty);
  EXPECT_EQ(kept.painter->CachedScaled(), 0u);
  EXPECT_EQ(kept.painter->CachedScaledBytes(), 0u);
}

// Frames with what a game shows changing between them: pictures moving, growing and turning, text
// changing and scaling, a see-through layer, a flash, a scrolled list's clip, items coming and going.
std::vector<DrawList> ChangingFrames() {
  std::vector<DrawList> frames;
  for (int f = 0; f < 24; ++f) {
    DrawList l;
    for (const DrawItem& piece : NineSliced(20, 60, 700, 1200, "Pictures/panel")) l.items.push_back(piece);
    for (int i = 0; i < 6; ++i) {
      const float x = 60 + 100.0f * static_cast<float>(i), y = 120 + (i == f % 6 ? 3.5f * static_cast<float>(f) : 0);
      l.items.push_back(Quad(x, y, x + 90, y + 90, Color::White(), i % 2 ? "Pictures/block_blue" : "Pictures/block_red"));
      if (i != 4 || f % 5 != 0) l.items.push_back(TextItem(i == 2 && f > 10 ? "CHANGED" : "WORD", 28, {x + 10, y + 30}));
    }
    const float grow = 1 + 0.05f * static_cast<float>(f % 7);
    l.items.push_back(Quad(300 - 50 * grow, 600 - 50 * grow, 300 + 50 * grow, 600 + 50 * grow, Color::White(), "Pictures/stone"));
    l.items.push_back(Turned(520, 640, 90, 7.5f * static_cast<float>(f), "Pictures/light"));
    l.items.push_back(TextItem("+7", 56, {480, 420 - 2.0f * static_cast<float>(f)}, 1 + 0.03f * static_cast<float>(f % 9), true));
    DrawItem row = Quad(60, 900 + 11.0f * static_cast<float>(f % 4), 660, 960 + 11.0f * static_cast<float>(f % 4),
                        Color(0.3f, 0.4f, 0.5f, 1));
    row.clipped = true;
    row.clip = ClipRect{60, 920, 600, 80};
    l.items.push_back(row);
    if (f % 3 == 1) l.items.push_back(Quad(0, 0, 720, 1280, Color(0, 0, 0, 0.4f), "Pictures/white"));
    DrawItem hit = Quad(60, 1080, 160, 1180, Color(0.4f, 0.4f, 0.4f, 1), "Pictures/cell");
    hit.mesh.flash = f % 4 == 2;
    l.items.push_back(hit);
    frames.push_back(std::move(l));
  }
  return frames;
}

TEST_F(SoftwarePainter, FramesDrawnInPartShowWhatWholeFramesShow) {
  const std::vector<DrawList> frames = ChangingFrames();
  Output partial, whole;
  double drawn = 0;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    partial.Draw(frames[f], f > 0 ? &frames[f - 1] : nullptr);
    whole.Draw(frames[f]);
    EXPECT_EQ(partial.DifferingFrom(whole), 0) << "frame " << f;
    for (const PixelRect& r : partial.painter->LastDrawn()) drawn += static_cast<double>(r.w) * r.h;
  }
  // Drawn in part indeed: less than whole frames, yet something each time.
  EXPECT_LT(drawn, 0.8 * 450.0 * 800.0 * static_cast<double>(frames.size()));
  // An output that lost its pixels is drawn whole again.
  partial.redraw.Invalidate();
  partial.Draw(frames[0], &frames.back());
  ASSERT_EQ(partial.painter->LastDrawn().size(), 1u);
  EXPECT_EQ(partial.painter->LastDrawn()[0].w, 450);
  EXPECT_EQ(partial.painter->LastDrawn()[0].h, 800);
  whole.Draw(frames[0]);
  EXPECT_EQ(partial.DifferingFrom(whole), 0);
}

// A change inside the pixels an item already covers (a bar shrinking by a hair, a label moved
// by less than the rounding of its corner) draws nothing; a change that crosses a pixel, or of
// colour or picture, draws again, and the window then shows what a whole frame shows.
TEST_F(SoftwarePainter, ChangesSmallerThanAPixelDrawNothing) {
  const auto frame = [](float i_barRight, Color i_barColour, float i_labelX, const char* i_picture) {
    DrawList l;
    l.items.push_back(Quad(0, 0, 720, 1280, Color(0.1f, 0.1f, 0.2f, 1)));
    l.items.push_back(Quad(100, 50, i_barRight, 60, i_barColour));                               // a fill
    l.items.push_back(Quad(i_barRight - 200, 200, i_barRight, 400, Color::White(), i_picture));  // a copy
    l.items.push_back(TextItem("4 : 52", 32, {i_labelX, 500}));
    return l;
  };
  const Color green(0.5f, 0.8f, 0.5f, 1);
  struct Case {
    const char* what;
    DrawList next;
    bool drawn;
  };
  // At 0.625 a canvas pixel is 0.625 output pixels: 400.0 → 400.1 keeps every pixel centre on
  // its side, 400 → 401 moves the bar's right edge past one.
  const Case cases[] = {
      {"the same frame", frame(400, green, 300, "Pictures/block_red"), false},
      {"a tenth of a pixel shorter", frame(400.1f, green, 300.1f, "Pictures/block_red"), false},
      {"a canvas pixel shorter", frame(401, green, 300, "Pictures/block_red"), true},
      {"another colour", frame(400, Color(0.5f, 0.8f, 0.6f, 1), 300, "Pictures/block_red"), true},
      {"another picture", frame(400, green, 300, "Pictures/block_blue"), true},
      {"the label a pixel over", frame(400, green, 302, "Pictures/block_red"), true},
  };
  for (const Case& c : cases) {
    Output partial, whole;
    const DrawList first = frame(400, green, 300, "Pictures/block_red");
    const DrawList nothing;
    partial.Draw(first, &nothing);  // drawn whole, and known to be on screen
    partial.Draw(c.next, &first);
    EXPECT_EQ(!partial.painter->LastDrawn().empty(), c.drawn) << c.what;
    whole.Draw(c.next);
    EXPECT_EQ(partial.DifferingFrom(whole), 0) << c.what;
  }
}

// A light turning behind an opaque panel: only what shows around the panel is drawn again, and
// the window still shows what a whole frame shows. A panel that lets light through hides nothing.
TEST_F(SoftwarePainter, WhatAnOpaquePanelCoversIsNotDrawnAgain) {
  const auto frame = [](float i_degrees, float i_panelAlpha) {
    DrawList l;
    l.items.push_back(Quad(0, 0, 720, 1280, Color(0.1f, 0.1f, 0.2f, 1)));
    l.items.push_back(Turned(360, 640, 700, i_degrees, "Pictures/light"));
    l.items.push_back(Quad(60, 200, 660, 1080, Color(0.05f, 0.05f, 0.1f, i_panelAlpha)));
    l.items.push_back(TextItem("LEVEL 1", 48, {250, 300}));
    return l;
  };
  for (const float alpha : {1.0f, 0.9f}) {
    Output partial, whole;
    const DrawList nothing;
    DrawList shown = frame(0, alpha);
    partial.Draw(shown, &nothing);
    double drawn = 0;
    for (int f = 1; f <= 4; ++f) {
      const DrawList next = frame(0.4f * static_cast<float>(f), alpha);
      partial.Draw(next, &shown);
      for (const PixelRect& r : partial.painter->LastDrawn()) drawn += static_cast<double>(r.w) * r.h;
      whole.Draw(next);
      EXPECT_EQ(partial.DifferingFrom(whole), 0) << "alpha " << alpha << ", frame " << f;
      shown = next;
    }
    // The panel is 600 × 880 of the 720 × 1280 canvas, 374 × 550 whole pixels of the window:
    // opaque, only what shows round it (a dirty region stops at its edge, not at a tile's).
    if (alpha == 1.0f) EXPECT_LE(drawn, 4 * (450.0 * 800.0 - 374.0 * 550.0));
    else EXPECT_EQ(drawn, 4 * 450.0 * 800.0);
  }
}

// A light turning in steps of its rays' repeat behind a panel: from its second turn on, each
// step's pixels are kept and blended straight in, and the window still shows whole frames, the
// same at a step in every turn.
TEST_F(SoftwarePainter, ALightWhoseStepsRepeatIsKeptAndShowsWhatWholeFramesShow) {
  const auto frame = [](int i_step) {
    DrawList l;
    l.items.push_back(Quad(0, 0, 720, 1280, Color(0.1f, 0.1f, 0.2f, 1)));
    DrawItem light = Turned(360, 640, 700, -(22.5f / 14) * static_cast<float>(i_step % 14), "Pictures/light");
    light.mesh.color = Color(1, 0.91f, 0.66f, 0.8f);
    l.items.push_back(light);
    l.items.push_back(Quad(60, 200, 660, 1080, Color(0.05f, 0.05f, 0.1f, 1)));
    return l;
  };
  PartAndWhole out;
  Output& partial = out.partial;
  std::vector<std::vector<Uint32>> turn(14);
  for (int f = 0; f < 3 * 14; ++f) {
    ASSERT_EQ(out.Draw(frame(f)), 0) << "frame " << f;
    std::vector<Uint32> pixels;
    for (int y = 0; y < 800; y += 7)
      for (int x = 0; x < 450; x += 3) pixels.push_back(partial.Pixel(x, y));
    if (f < 14) {
      turn[static_cast<std::size_t>(f)] = pixels;
    } else {
      EXPECT_TRUE(pixels == turn[static_cast<std::size_t>(f % 14)]) << "frame " << f;
    }
    if (f == 13) {
      EXPECT_EQ(partial.painter->CoverageCount(), 0u);  // nothing came twice yet
    }
  }
  EXPECT_GT(partial.painter->CoverageCount(), 0u);
  EXPECT_GT(partial.painter->CoverageBytes(), 0u);
  EXPECT_LE(partial.painter->CoverageBytes(), PictureCache::kMaxCoverageBytes);
}

// Turned pictures drawn straight into the pixels show what SDL's triangles show: the same
// place, turn, tint and picture, to within the odd pixel along an edge or a ray.
TEST_F(SoftwarePainter, ATurnedPictureDrawnDirectlyShowsWhatSdlsTrianglesShow) {
  DrawList frame;
  frame.items.push_back(Quad(0, 0, 720, 1280, Color(0.1f, 0.1f, 0.2f, 1)));
  frame.items.push_back(Turned(360, 640, 600, 17.0f, "Pictures/light"));
  DrawItem block = Turned(200, 300, 64, -33.0f, "Pictures/block_red");
  block.mesh.color = Color(1, 0.8f, 0.6f, 0.9f);
  frame.items.push_back(block);
  DrawItem flashed = Turned(520, 1000, 64, 61.0f, "Pictures/block_blue");
  flashed.mesh.flash = true;
  frame.items.push_back(flashed);
  frame.items.push_back(Turned(360, 1000, 160, 25.0f, "Pictures/icon_back"));  // an arrow: a mirror shows
  Output direct, sdl(false);
  direct.Draw(frame);
  sdl.Draw(frame);
  const int far = direct.FarFrom(sdl, 24);
  // The two sample a texel each, a little apart: they part along the rays' sharp edges (about 1 %
  // of this frame). A picture misplaced, mirrored or tinted otherwise parts over a third of it.
  EXPECT_LT(far, 450 * 800 * 2 / 100) << "pixels far from SDL's: " << far;
  EXPECT_GT(direct.painter->TurnedPictureBytes(), 0u);  // the direct way was taken
  EXPECT_EQ(sdl.painter->TurnedPictureBytes(), 0u);
}

// Upright pictures (at their own size, stretched, tinted, flashed, part of a nine-sliced panel)
// and labels (with an outline) drawn straight into the output's pixels land on the pixels SDL's
// copies land on, within a few levels of rounding in each channel.
TEST_F(SoftwarePainter, UprightPicturesAndLabelsDrawnDirectlyShowWhatSdlsCopiesShow) {
  DrawList frame;
  frame.items.push_back(Quad(0, 0, 720, 1280, Color(0.1f, 0.1f, 0.2f, 1)));
  for (DrawItem& piece : NineSliced(40, 60, 680, 500, "Pictures/panel")) {
    piece.mesh.color = Color(0.17f, 0.2f, 0.31f, 1);
    frame.items.push_back(std::move(piece));
  }
  frame.items.push_back(Quad(100, 600, 228, 728, Color::White(), "Pictures/stone"));              // 128 texels at 80 px
  frame.items.push_back(Quad(300, 600, 500, 800, Color(1, 0.6f, 0.3f, 0.7f), "Pictures/stone"));  // stretched and tinted
  DrawItem flashed = Quad(520, 600, 680, 760, Color(0.8f, 0.8f, 1, 1), "Pictures/select_blue");
  flashed.mesh.flash = true;
  frame.items.push_back(flashed);
  frame.items.push_back(Quad(100.8f, 900, 254.4f, 1092, Color::White(), "Pictures/key"));  // 96 × 120 texels at their size
  DrawItem label = TextItem("FUSE 1091/m", 64, {80, 160}, 1, true);
  label.text.color = Color(1, 0.85f, 0.3f, 1);
  label.text.outlineColor = Color(0.2f, 0.1f, 0, 0.8f);
  frame.items.push_back(label);
  frame.items.push_back(TextItem("ENTER", 40, {300, 1150}));
  Output direct, sdl(false);
  for (int i = 0; i < 2; ++i) {  // the second frame draws from the kept stretched parts
    direct.Draw(frame);
    sdl.Draw(frame);
    // SDL's blend rounds down, by up to three levels; a picture or label a pixel out of place, or
    // tinted otherwise, parts by far more.
    EXPECT_EQ(direct.FarFrom(sdl, 4), 0) << "frame " << i;
  }
}

// Items at the head of the list that stay as they are (a board's cells under a moving block)
// go into the backing store once enough frames in a row left them alike; a dirty region then
// starts from a copy of it, and the window still shows what whole frames show. A frame that
// changes one of them lets the store go.
TEST_F(SoftwarePainter, StillItemsAtTheHeadAreKeptInABackingStoreUntilOneChanges) {
  const auto frame = [](int i_f, bool i_cellMoved) {
    DrawList l;
    l.items.push_back(Quad(0, 0, 720, 1280, Color(0.1f, 0.1f, 0.2f, 1)));
    for (int i = 0; i < 40; ++i) {  // the cells
      const float x = 20 + 170.0f * static_cast<float>(i % 4), y = 40 + 120.0f * static_cast<float>(i / 4);
      const float shift = i_cellMoved && i == 7 ? 6.0f : 0.0f;
      l.items.push_back(Quad(x + shift, y, x + shift + 110, y + 110, Color::White(), "Pictures/cell"));
    }
    const float y = 100 + 9.5f * static_cast<float>(i_f);  // a block falling over them
    l.items.push_back(Quad(200, y, 300, y + 100, Color::White(), "Pictures/block_green"));
    l.items.push_back(TextItem("FALL", 28, {215, y + 35}, 1, true));
    return l;
  };
  PartAndWhole out;
  Output& partial = out.partial;
  for (int f = 0; f < 40; ++f) {
    ASSERT_EQ(out.Draw(frame(f, f >= 30)), 0) << "frame " << f;
    if (f == 20) {
      EXPECT_EQ(partial.redraw.StoredItems(), 41u);  // the background and the cells
    }
    if (f == 30) {
      EXPECT_EQ(partial.redraw.StoredItems(), 0u);  // a cell moved
    }
  }
}

// Thirty cells of a board, four a row, rows i_step apart from i_top, i_height tall.
void AddCells(DrawList& io_list, float i_top, float i_step, float i_height) {
  for (int i = 0; i < 30; ++i) {
    const float x = 20 + 170.0f * static_cast<float>(i % 4), y = i_top + i_step * static_cast<float>(i / 4);
    io_list.items.push_back(Quad(x, y, x + 110, y + i_height, Color::White(), "Pictures/cell"));
  }
}

// A label drawn scaled cannot be drawn in part, but once it lies in the backing store it is copied,
// not drawn: it no longer keeps the places round it from stopping at an opaque bar over it (the
// HUD's scaled level label under the result panel's advert bar).
TEST_F(SoftwarePainter, AnItemInTheBackingStoreThatCannotBeDrawnInPartLetsARegionStopAtABar) {
  const auto frame = [](int i_f) {
    DrawList l;
    l.items.push_back(Quad(0, 0, 720, 1280, Color(0.1f, 0.1f, 0.2f, 1)));
    AddCells(l, 200, 120, 100);
    l.items.push_back(TextItem("Lv.1", 40, {60, 40}, 1.5f));  // scaled: drawn whole or not at all
    l.items.push_back(Turned(360, 640, 700, 1.5f * static_cast<float>(i_f), "Pictures/light"));
    l.items.push_back(Quad(0, 0, 720, 150, Color(0.93f, 0.94f, 0.95f, 1)));  // the bar over the label
    l.items.push_back(Quad(60, 250, 660, 1080, Color(0.05f, 0.05f, 0.1f, 1)));
    return l;
  };
  PartAndWhole out;
  const PixelRect bar{0, 0, 450, 93};  // 150 canvas pixels at 0.625, whole pixels
  for (int f = 0; f < 24; ++f) {
    ASSERT_EQ(out.Draw(frame(f)), 0) << "frame " << f;
    if (f < static_cast<int>(BackingStore::kFrames) + 2) continue;
    ASSERT_EQ(out.partial.redraw.StoredItems(), 32u) << "frame " << f;
    for (const PixelRect& r : out.partial.painter->LastDrawn()) EXPECT_FALSE(Meets(r, bar)) << "frame " << f;
  }
}

// More coming to rest over the backing store (the game ended: the falling block stopped, only the light
// after it turns) makes it again holding that much more; the window still shows whole frames.
TEST_F(SoftwarePainter, TheBackingStoreGrowsWhenMoreComesToRest) {
  const auto frame = [](int i_f) {
    DrawList l;
    l.items.push_back(Quad(0, 0, 720, 1280, Color(0.1f, 0.1f, 0.2f, 1)));
    AddCells(l, 40, 150, 110);
    const float y = 100 + 9.5f * static_cast<float>(std::min(i_f, 12));  // falls, then lies still
    l.items.push_back(Quad(200, y, 300, y + 100, Color::White(), "Pictures/block_green"));
    for (int i = 0; i < 30; ++i)  // the HUD and the keys
      l.items.push_back(Quad(20 + 22.0f * static_cast<float>(i), 1150, 38 + 22.0f * static_cast<float>(i), 1200, Color::White(),
                             "Pictures/key"));
    if (i_f >= 12) l.items.push_back(Turned(360, 640, 700, 1.5f * static_cast<float>(i_f), "Pictures/light"));
    return l;
  };
  PartAndWhole out;
  Output& partial = out.partial;
  for (int f = 0; f < 60; ++f) {
    ASSERT_EQ(out.Draw(frame(f)), 0) << "frame " << f;
    if (f == 11) {
      EXPECT_EQ(partial.redraw.StoredItems(), 31u);  // the background and the cells under the block
    }
    if (f == 12 + static_cast<int>(BackingStore::kGrowFrames) + 4) {
      EXPECT_EQ(partial.redraw.StoredItems(), 62u);  // everything under the light
    }
  }
}

// A still item that changes where an opaque item after it hides it (a cursor blinking under the
// result panel) keeps the backing store; once nothing hides the place, it is let go.
TEST_F(SoftwarePainter, AChangeHiddenUnderAPanelKeepsTheBackingStoreUntilThePanelGoes) {
  const auto frame = [](int i_f) {
    DrawList l;
    l.items.push_back(Quad(0, 0, 720, 1280, Color(0.1f, 0.1f, 0.2f, 1)));
    AddCells(l, 40, 150, 110);
    l.items.push_back(Quad(350, 600, 356, 640, (i_f / 5) % 2 ? Color::White() : Color(0.3f, 0.3f, 0.3f, 1)));  // the cursor
    l.items.push_back(Turned(360, 640, 700, 1.5f * static_cast<float>(i_f), "Pictures/light"));
    if (i_f < 32) l.items.push_back(Quad(100, 300, 620, 980, Color(0.05f, 0.05f, 0.1f, 1)));  // the panel
    return l;
  };
  PartAndWhole out;
  Output& partial = out.partial;
  for (int f = 0; f < 36; ++f) {
    ASSERT_EQ(out.Draw(frame(f)), 0) << "frame " << f;
    if (f == 28) {
      EXPECT_EQ(partial.redraw.StoredItems(), 32u);  // the cursor's blinks under the panel did not let it go
    }
    if (f == 32) {
      EXPECT_EQ(partial.redraw.StoredItems(), 0u);  // the panel went (the cursor did not change then)
    }
  }
}

TEST_F(SoftwarePainter, TextRunsNoFrameUsesAreLetGo) {
  Output out;
  DrawList frame;
  frame.items = {TextItem("kept", 30, {10, 10}), TextItem("gone", 30, {10, 60}, 1, true)};
  out.Draw(frame);
  EXPECT_EQ(out.text.CachedTextures(), 3u);  // "gone" with its outline
  EXPECT_GT(out.text.CachedTextureBytes(), 0u);
  frame.items.pop_back();
  for (std::uint64_t i = 0; i < TextRenderer::kKeepFrames; ++i) out.Draw(frame);
  EXPECT_EQ(out.text.CachedTextures(), 3u);  // used a moment ago: kept
  out.Draw(frame);
  out.Draw(frame);
  EXPECT_EQ(out.text.CachedTextures(), 1u);
  // An idle screen draws no frames, so nothing is let go while it stays.
  const std::size_t bytes = out.text.CachedTextureBytes();
  EXPECT_GT(bytes, 0u);
  frame.items.clear();
  out.Draw(frame);
  EXPECT_EQ(out.text.CachedTextureBytes(), bytes);
}

}  // namespace
}  // namespace wf
