// The redraw decision with no SDL and no pixels: a stand-in painter measures items (a label's box
// is its place and its font size; a "panel" is opaque), a stand-in pixel store says whether the
// output's pixels can be kept, and Redraw answers each frame: nothing, whole, or dirty regions,
// with what the backing store copies and when it is built.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/present/Redraw.h"

namespace wf {
namespace {

// A square item at (x, y) of side i_size, output pixels (the viewport is the canvas at scale 1).
DrawItem Square(int i_x, int i_y, int i_size, const std::string& i_name = "block") {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text.text = i_name;
  item.text.fontSize = i_size;
  item.text.pos = Vec2(static_cast<float>(i_x), static_cast<float>(i_y));
  return item;
}
DrawItem Panel(int i_x, int i_y, int i_size) { return Square(i_x, i_y, i_size, "panel"); }

class SquareMeasure : public ItemMeasure {
 public:
  ItemBox Measure(const DrawItem& i_item, std::size_t, const CanvasViewport&) override {
    ++measured;
    ItemBox box;
    box.box = PixelRect{static_cast<int>(i_item.text.pos.x), static_cast<int>(i_item.text.pos.y), i_item.text.fontSize,
                        i_item.text.fontSize};
    if (i_item.text.text == "panel") box.opaque = box.box;
    return box;
  }
  bool StillHolds(const DrawItem&, std::size_t, const ItemBox&) override { return true; }
  void Adopt(std::size_t) override {}
  void NewFrame() override { ++frames; }

  int measured = 0;
  int frames = 0;  // frames the painter's caches were told of
};

class FakePixels : public StorePixels {
 public:
  bool Keepable() override { return keepable; }
  bool Fits() const override { return made; }
  bool Ready() override {
    made = canMake;
    return made;
  }

  bool keepable = true;  // a software output
  bool canMake = true;   // a copy of its pixels can be made
  bool made = false;
};

const CanvasViewport kViewport = LetterboxViewport(720, 1280);

// The board: a still background of 40 squares (5 rows of 8, 64 pixels each, a gap between).
DrawList Board() {
  DrawList list;
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 8; ++column) list.items.push_back(Square(20 + column * 86, 300 + row * 86, 64));
  return list;
}

long long Area(const std::vector<PixelRect>& i_regions) {
  long long area = 0;
  for (const PixelRect& r : i_regions) area += r.Area();
  return area;
}

// One frame as PaintFrame runs it, the painter's part left out (the store's copy is made when
// asked for and the pixels allow it). o_boxes: how many item boxes the plan gave the painter
// (they are the painter's to read until the frame is drawn).
RedrawFrame Frame(Redraw& io_redraw, SquareMeasure& io_measure, StorePixels* io_pixels, const DrawList& i_frame,
                  const DrawList* i_onScreen, std::size_t* o_boxes = nullptr) {
  const RedrawFrame plan = io_redraw.Plan(i_frame, kViewport, i_onScreen, io_measure, io_pixels);
  if (o_boxes) *o_boxes = plan.boxes ? plan.boxes->size() : 0;
  io_redraw.Drawn(plan, kViewport, plan.build > 0);
  return plan;
}

// One change from a frame on screen to the next, both measured in the same viewport.
struct Change {
  const char* what;
  DrawList shown, next;
  RedrawFrame::Draw draw;
  PixelRect mustRedraw;  // held by the regions (Regions only)
  long long mostArea;    // the regions' area at most (Regions only)
};

std::vector<Change> Changes() {
  std::vector<Change> out;
  const DrawList board = Board();
  out.push_back({"nothing changed", board, board, RedrawFrame::Draw::Nothing, {}, 0});

  DrawList moved = board;
  moved.items[9] = Square(110, 386, 64);  // one square four pixels to the right
  out.push_back({"one square moved", board, moved, RedrawFrame::Draw::Regions, PixelRect{106, 386, 68, 64}, 4 * 3 * 32 * 32});

  DrawList added = board;
  added.items.push_back(Square(600, 1100, 30));
  out.push_back({"a square came", board, added, RedrawFrame::Draw::Regions, PixelRect{600, 1100, 30, 30}, 4 * 32 * 32});

  DrawList covering = board;
  covering.items.push_back(Square(0, 0, 1200));
  out.push_back({"a square over most of the frame", board, covering, RedrawFrame::Draw::Whole, {}, 0});

  DrawList recoloured = board;
  recoloured.clearColor = Color(0.5f, 0, 0, 1);
  out.push_back({"a new clear colour", board, recoloured, RedrawFrame::Draw::Whole, {}, 0});

  // A square blinking under an opaque panel that covers it before and after: nothing shows.
  DrawList under = board, blinked = board;
  under.items.push_back(Panel(0, 280, 720));
  blinked.items[9] = Square(110, 390, 64, "lit");
  blinked.items.push_back(Panel(0, 280, 720));
  out.push_back({"a change under an opaque panel", under, blinked, RedrawFrame::Draw::Nothing, {}, 0});
  return out;
}

TEST(RedrawPlan, EachFrameIsNothingWholeOrItsDirtyRegions) {
  for (const Change& c : Changes()) {
    Redraw redraw;
    SquareMeasure measure;
    FakePixels pixels;
    const DrawList blank;
    Frame(redraw, measure, &pixels, c.shown, &blank);
    std::size_t boxes = 0;
    const RedrawFrame plan = Frame(redraw, measure, &pixels, c.next, &c.shown, &boxes);
    EXPECT_EQ(plan.draw, c.draw) << c.what;
    EXPECT_EQ(plan.copied, 0u) << c.what;
    EXPECT_EQ(plan.build, 0u) << c.what;
    if (c.draw == RedrawFrame::Draw::Whole) {
      EXPECT_EQ(plan.regions, std::vector<PixelRect>{kViewport.rect}) << c.what;
    } else if (c.draw == RedrawFrame::Draw::Nothing) {
      EXPECT_TRUE(plan.regions.empty()) << c.what;
    } else {
      EXPECT_EQ(boxes, c.next.items.size()) << c.what;
      for (const PixelRect& r : plan.regions) EXPECT_TRUE(Holds(kViewport.rect, r)) << c.what;
      // Every pixel of the change lies in some region.
      for (int y = c.mustRedraw.y; y < c.mustRedraw.Bottom(); y += 4)
        for (int x = c.mustRedraw.x; x < c.mustRedraw.Right(); x += 4) {
          bool in = false;
          for (const PixelRect& r : plan.regions) in = in || Holds(r, PixelRect{x, y, 1, 1});
          ASSERT_TRUE(in) << c.what << " at " << x << ", " << y;
        }
      EXPECT_LE(Area(plan.regions), c.mostArea) << c.what;
      EXPECT_GT(Area(plan.regions), 0) << c.what;
    }
  }
}

TEST(RedrawPlan, AFrameOnTheVeryPixelsItHadIsNotANewFrame) {
  Redraw redraw;
  SquareMeasure measure;
  const DrawList board = Board();
  Frame(redraw, measure, nullptr, board, nullptr);
  EXPECT_EQ(measure.frames, 1);
  const RedrawFrame first = Frame(redraw, measure, nullptr, board, &board);
  EXPECT_EQ(first.draw, RedrawFrame::Draw::Whole);  // nothing recorded of a frame drawn with none on screen
  EXPECT_FALSE(first.shown);
  const RedrawFrame again = Frame(redraw, measure, nullptr, board, &board);
  EXPECT_TRUE(again.shown);
  EXPECT_EQ(again.draw, RedrawFrame::Draw::Nothing);
  EXPECT_EQ(measure.frames, 2);  // the caches saw no frame for it

  // The output lost its pixels: drawn whole again, though nothing changed.
  redraw.Invalidate();
  EXPECT_EQ(Frame(redraw, measure, nullptr, board, &board).draw, RedrawFrame::Draw::Whole);
}

// The backing store over frames where the board lies still and one square moves at the end.
struct StoreCase {
  const char* what;
  bool keepable, canMake;
  bool built;  // a store is built and then copied
};

TEST(RedrawPlan, TheBackingStoreIsBuiltAfterAStreakOfStillHeadsThenCopied) {
  const std::vector<StoreCase> cases = {
      {"a software output", true, true, true},
      {"an output that keeps no pixels", false, true, false},
      {"a copy that cannot be made", true, false, false},
  };
  const DrawList board = Board();
  const std::size_t still = board.items.size();
  ASSERT_GE(still, BackingStore::kMinItems);
  for (const StoreCase& c : cases) {
    Redraw redraw;
    SquareMeasure measure;
    FakePixels pixels;
    pixels.keepable = c.keepable;
    pixels.canMake = c.canMake;
    std::vector<DrawList> frames;
    for (int f = 0; f < 20; ++f) {
      DrawList frame = board;
      frame.items.push_back(Square(20 + f * 8, 900, 40));
      frames.push_back(frame);
    }
    const DrawList blank;
    Frame(redraw, measure, &pixels, frames[0], &blank);
    std::size_t builtAt = 0;
    for (std::size_t f = 1; f < frames.size() && builtAt == 0; ++f) {
      const RedrawFrame plan = Frame(redraw, measure, &pixels, frames[f], &frames[f - 1]);
      if (plan.build == 0) {
        EXPECT_EQ(plan.draw, RedrawFrame::Draw::Regions) << c.what << " frame " << f;
        continue;
      }
      EXPECT_EQ(plan.build, still) << c.what;
      EXPECT_EQ(plan.draw, RedrawFrame::Draw::Whole) << c.what;  // drawn whole, the store copied halfway
      builtAt = f;
    }
    EXPECT_EQ(builtAt != 0, c.built) << c.what;
    EXPECT_EQ(redraw.StoredItems(), c.built ? still : 0u) << c.what;
    if (!c.built) continue;
    // Not before kFrames frames drawn in a row left the head alike.
    EXPECT_EQ(builtAt, BackingStore::kFrames) << c.what;

    // The next frames copy the still board from the store and draw the moving square only.
    const RedrawFrame copied = Frame(redraw, measure, &pixels, frames[builtAt + 1], &frames[builtAt]);
    EXPECT_EQ(copied.draw, RedrawFrame::Draw::Regions) << c.what;
    EXPECT_EQ(copied.copied, still) << c.what;
    EXPECT_EQ(copied.build, 0u) << c.what;

    // A square of the board changes where it shows: the store is let go.
    DrawList changed = frames[builtAt + 2];
    changed.items[3] = Square(20 + 3 * 86, 310, 64);
    const RedrawFrame gone = Frame(redraw, measure, &pixels, changed, &frames[builtAt + 1]);
    EXPECT_EQ(gone.copied, 0u) << c.what;
    EXPECT_EQ(redraw.StoredItems(), 0u) << c.what;
  }
}

}  // namespace
}  // namespace wf
