// Where a frame differs from the one on screen, worked out without any pixels: the dirty regions
// of two lists of boxes, a frame whose every change lands on the pixels it had, a change hidden
// under an opaque panel, and boxes of unchanged items taken over rather than measured again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/present/Damage.h"

namespace wf {
namespace {

DrawItem Label(const std::string& i_text, float i_x = 0) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text.text = i_text;
  item.text.fontSize = 20;
  item.text.pos = Vec2(i_x, 0);
  return item;
}

ItemBox Box(int i_x, int i_y, int i_w, int i_h, bool i_exact = true) {
  ItemBox box;
  box.box = PixelRect{i_x, i_y, i_w, i_h};
  box.exact = i_exact;
  return box;
}

// Boxes and the rectangles that come of them (a 640 × 640 viewport, tiles of 32).
// A gauge: a flat fill from x = 32 along a strip 8 pixels high inside one row of tiles, and what a
// change of it redraws.
DrawItem Fill(float i_width, Color i_colour = Color::White(), const std::string& i_picture = "") {
  DrawItem item;
  item.mesh.picture = i_picture;
  item.mesh.color = i_colour;
  item.mesh.vertices = {{{32, 704}, {0, 0}}, {{32 + i_width, 704}, {1, 0}}};
  return item;
}
ItemBox FillBox(int i_width, bool i_flat = true, std::uint32_t i_colour = 0xffffffffu) {
  ItemBox box;
  box.at = PixelRect{32, 704, i_width, 8};
  box.box = PixelRect{31, 703, i_width + 2, 10};
  box.snapped = true;
  box.flat = i_flat;
  box.flatColour = i_colour;
  return box;
}

TEST(DamageRegions, AFlatBarThatShrinksIsRedrawnOnlyAtItsEnd) {
  const PixelRect viewport{0, 0, 640, 800};
  struct Case {
    const char* what;
    DrawItem next;
    ItemBox nextBox;
    ItemBox shownBox;
    long long area;  // of the regions, in pixels; 0: the whole bar, as any change
  };
  const long long tile = 32 * 32;
  const Case cases[] = {
      {"shrunk by 3 pixels: the tile of its end", Fill(573), FillBox(573), FillBox(576), tile},
      {"grown back by 36 pixels: the two tiles it crossed", Fill(576), FillBox(576), FillBox(540), 2 * tile},
      {"shrunk by 76 pixels: the three tiles it left", Fill(500), FillBox(500), FillBox(576), 3 * tile},
      {"recoloured", Fill(573, Color(1, 0, 0, 1)), FillBox(573), FillBox(576), 0},
      {"not flat (a picture's copy)", Fill(573, Color::White(), "Pictures/bar"), FillBox(573, false), FillBox(576, false), 0},
      {"another colour of its picture's part", Fill(573), FillBox(573, true, 0xff0000ffu), FillBox(576), 0},
  };
  for (const Case& c : cases) {
    DrawList shown, next;
    shown.items = {Fill(static_cast<float>(c.shownBox.at.w), Color::White(), c.next.mesh.picture)};
    next.items = {c.next};
    const std::vector<PixelRect> regions = Damage::Regions(shown, {c.shownBox}, next, {c.nextBox}, viewport);
    const auto redrawn = [&](int i_from, int i_to) {
      for (int x = i_from; x < i_to; ++x)
        if (!std::any_of(regions.begin(), regions.end(), [&](const PixelRect& r) { return Holds(r, PixelRect{x, 704, 1, 8}); }))
          return false;
      return true;
    };
    // Whatever is redrawn holds every pixel that changes.
    const int ends[] = {c.shownBox.at.Right(), c.nextBox.at.Right()};
    EXPECT_TRUE(redrawn(std::min(ends[0], ends[1]), std::max(ends[0], ends[1]))) << c.what;
    long long area = 0;
    for (const PixelRect& r : regions) area += r.Area();
    if (c.area > 0) EXPECT_EQ(area, c.area) << c.what;
    else EXPECT_TRUE(redrawn(32, std::max(ends[0], ends[1]))) << c.what;
  }
}

TEST(DamageRegions, OnlyTheChangedPlacesAreRedrawn) {
  const PixelRect viewport{0, 0, 640, 640};
  DrawList shown;
  shown.items = {Label("a", 0), Label("b", 100), Label("c", 200)};
  const std::vector<ItemBox> shownBoxes = {Box(10, 10, 20, 20), Box(200, 200, 20, 20), Box(400, 10, 20, 20)};

  // Nothing changed: nothing to draw.
  EXPECT_TRUE(Damage::Regions(shown, shownBoxes, shown, shownBoxes, viewport).empty());

  // The middle item moved: its old and its new tiles, nothing else.
  DrawList moved = shown;
  moved.items[1] = Label("b", 101);
  std::vector<ItemBox> movedBoxes = shownBoxes;
  movedBoxes[1] = Box(490, 490, 20, 20);
  std::vector<PixelRect> regions = Damage::Regions(shown, shownBoxes, moved, movedBoxes, viewport);
  ASSERT_EQ(regions.size(), 2u);
  long long area = 0;
  for (const PixelRect& r : regions) {
    area += r.Area();
    EXPECT_TRUE(Meets(r, shownBoxes[1].box) || Meets(r, movedBoxes[1].box));
  }
  EXPECT_EQ(area, 2 * 32 * 32);

  // An item came in front of the last one: only its place, though the one after it moved up the list.
  DrawList added = shown;
  added.items.insert(added.items.begin() + 2, Label("new", 300));
  std::vector<ItemBox> addedBoxes = shownBoxes;
  addedBoxes.insert(addedBoxes.begin() + 2, Box(100, 390, 40, 20));
  regions = Damage::Regions(shown, shownBoxes, added, addedBoxes, viewport);
  area = 0;
  for (const PixelRect& r : regions) area += r.Area();
  EXPECT_EQ(area, 2 * 32 * 32);  // 100 … 140 spans two tiles

  // An item that cannot be drawn in part, reaching into a changed place, is redrawn whole; one
  // the backing store copies is not.
  addedBoxes[0] = Box(90, 370, 200, 100, false);
  regions = Damage::Regions(shown, shownBoxes, added, addedBoxes, viewport);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_TRUE(Holds(regions[0], addedBoxes[0].box));
  regions = Damage::Regions(shown, shownBoxes, added, addedBoxes, viewport, 1);
  area = 0;
  for (const PixelRect& r : regions) area += r.Area();
  EXPECT_EQ(area, 2 * 32 * 32);

  // A new clear colour, or most of the frame: the whole viewport.
  DrawList recoloured = shown;
  recoloured.clearColor = Color(1, 0, 0, 1);
  regions = Damage::Regions(shown, shownBoxes, recoloured, shownBoxes, viewport);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions[0], viewport);
  DrawList covered = shown;
  covered.items[1] = Label("b", 102);
  std::vector<ItemBox> coveredBoxes = shownBoxes;
  coveredBoxes[1] = Box(0, 0, 640, 600);
  regions = Damage::Regions(shown, shownBoxes, covered, coveredBoxes, viewport);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions[0], viewport);
}

// A stand-in for the painter: boxes from a table by item text, counting what it measured.
class TableMeasure : public ItemMeasure {
 public:
  ItemBox Measure(const DrawItem& i_item, std::size_t, const CanvasViewport&) override {
    ++measured;
    return boxes.at(i_item.text.text + "@" + std::to_string(static_cast<int>(i_item.text.pos.x)));
  }
  bool StillHolds(const DrawItem&, std::size_t, const ItemBox&) override { return holds; }
  void Adopt(std::size_t i_index) override { adopted.push_back(i_index); }

  std::map<std::string, ItemBox> boxes;
  bool holds = true;
  int measured = 0;
  std::vector<std::size_t> adopted;
};

class DamageFrames : public ::testing::Test {
 protected:
  // One frame through Damage as the painter runs it; the dirty regions (none when the output
  // already shows it).
  std::vector<PixelRect> Frame(const DrawList& i_frame, const DrawList* i_onScreen) {
    _damage.Compare(i_frame, i_onScreen);
    std::vector<PixelRect> regions{_viewport.rect};
    if (i_onScreen && _damage.SameAsShown(i_frame, _viewport, *i_onScreen, _measure)) return {};
    if (i_onScreen && _damage.Measure(i_frame, _viewport, *i_onScreen, _measure))
      regions = _damage.Regions(i_frame, *i_onScreen, _viewport, 0);
    else if (!i_onScreen)
      for (std::size_t i = 0; i < i_frame.items.size(); ++i) _measure.Measure(i_frame.items[i], i, _viewport);
    _damage.Shown(i_onScreen != nullptr, _viewport);
    return regions;
  }

  Damage _damage;
  TableMeasure _measure;
  CanvasViewport _viewport = LetterboxViewport(640, 1138);
};

TEST_F(DamageFrames, UnchangedItemsKeepTheirBoxesAndChangesFindTheirPlaces) {
  _measure.boxes = {{"a@0", Box(10, 10, 20, 20)}, {"b@0", Box(300, 300, 20, 20)}, {"b@5", Box(400, 300, 20, 20)}};
  DrawList first;
  first.items = {Label("a"), Label("b")};
  DrawList blank;  // nothing shown yet: all of it is damage
  EXPECT_EQ(Frame(first, &blank), std::vector<PixelRect>{_viewport.rect});
  EXPECT_EQ(_measure.measured, 2);

  // The same frame again: nothing measured, nothing drawn.
  EXPECT_TRUE(Frame(first, &first).empty());
  EXPECT_EQ(_measure.measured, 2);

  // One label moved: it alone is measured (by the same-pixels check, then for its box), and its
  // old and new places are dirty.
  DrawList moved = first;
  moved.items[1] = Label("b", 5);
  const std::vector<PixelRect> regions = Frame(moved, &first);
  EXPECT_EQ(_measure.measured, 4);
  ASSERT_FALSE(regions.empty());
  for (const PixelRect& r : regions) EXPECT_FALSE(Meets(r, PixelRect{10, 10, 20, 20}));
  EXPECT_TRUE(std::any_of(regions.begin(), regions.end(), [](const PixelRect& r) {
    return Meets(r, PixelRect{300, 300, 20, 20});
  }));
  EXPECT_TRUE(std::any_of(regions.begin(), regions.end(), [](const PixelRect& r) {
    return Meets(r, PixelRect{400, 300, 20, 20});
  }));

  // A box whose pictures are no longer kept is measured again, though its item did not change.
  _measure.holds = false;
  EXPECT_TRUE(Frame(moved, &moved).empty());
  EXPECT_EQ(_measure.measured, 4);  // an equal frame is settled before any box is asked for
  DrawList again = moved;
  again.clearColor = Color(0, 0, 0, 1);
  EXPECT_EQ(Frame(again, &moved), std::vector<PixelRect>{_viewport.rect});
  EXPECT_EQ(_measure.measured, 6);
}

TEST_F(DamageFrames, ChangesOnTheSamePixelsDrawNothingAndTakeTheNewBoxes) {
  // A label that moves by less than a pixel lands on the very pixels it had.
  ItemBox snapped = Box(100, 100, 40, 20);
  snapped.snapped = true;
  snapped.at = PixelRect{101, 101, 0, 0};
  ItemBox elsewhere = snapped;
  elsewhere.at = PixelRect{102, 101, 0, 0};
  _measure.boxes = {{"x@0", snapped}, {"x@1", snapped}, {"x@2", elsewhere}};
  DrawList shown;
  shown.items = {Label("x", 0)};
  Frame(shown, nullptr);
  Frame(shown, &shown);  // now the damage knows the boxes on screen

  DrawList hair;
  hair.items = {Label("x", 1)};
  EXPECT_TRUE(Frame(hair, &shown).empty());
  EXPECT_EQ(_measure.adopted, std::vector<std::size_t>{0});

  // One that crosses to the next pixel is damage.
  DrawList crossed;
  crossed.items = {Label("x", 2)};
  EXPECT_FALSE(Frame(crossed, &hair).empty());
}

TEST_F(DamageFrames, AChangeUnderAnOpaquePanelCountsAsNone) {
  ItemBox panel = Box(0, 0, 640, 640);
  panel.opaque = PixelRect{0, 0, 640, 640};
  _measure.boxes = {{"cursor@0", Box(50, 50, 4, 20)},   {"cursor@1", Box(51, 50, 4, 20)},
                    {"cursor@2", Box(50, 660, 4, 20)},  {"panel@0", panel},
                    {"label@0", Box(100, 700, 30, 20)}, {"label@1", Box(100, 720, 30, 20)}};
  DrawList shown;
  shown.items = {Label("cursor", 0), Label("panel"), Label("label", 0)};
  Frame(shown, nullptr);
  Frame(shown, &shown);

  DrawList blink = shown;
  blink.items[0] = Label("cursor", 1);
  _damage.Compare(blink, &shown);
  ASSERT_FALSE(_damage.SameAsShown(blink, _viewport, shown, _measure));
  ASSERT_TRUE(_damage.Measure(blink, _viewport, shown, _measure));
  EXPECT_EQ(_damage.StillHead(blink, shown), 3u);  // every item draws what it drew
  EXPECT_TRUE(_damage.Regions(blink, shown, _viewport, 0).empty());
  EXPECT_TRUE(_damage.CoveredAfter(PixelRect{50, 50, 5, 20}, 1, 3));
  EXPECT_FALSE(_damage.CoveredAfter(PixelRect{50, 50, 5, 20}, 2, 3));  // the label covers nothing

  // A change that leaves the panel's cover, or comes under it, is seen at its other place.
  DrawList out = shown;
  out.items[0] = Label("cursor", 2);
  EXPECT_FALSE(Frame(out, &shown).empty());
  _damage.Compare(shown, &out);
  ASSERT_FALSE(_damage.SameAsShown(shown, _viewport, out, _measure));
  ASSERT_TRUE(_damage.Measure(shown, _viewport, out, _measure));
  EXPECT_EQ(_damage.StillHead(shown, out), 0u);
  EXPECT_FALSE(_damage.Regions(shown, out, _viewport, 0).empty());
  _damage.Shown(true, _viewport);

  // A change after the panel is seen: the head stops at it.
  DrawList moved = blink;
  moved.items[2] = Label("label", 1);
  _damage.Compare(moved, &shown);
  ASSERT_TRUE(_damage.Measure(moved, _viewport, shown, _measure));
  EXPECT_EQ(_damage.StillHead(moved, shown), 2u);
  EXPECT_FALSE(_damage.Regions(moved, shown, _viewport, 0).empty());
}

TEST_F(DamageFrames, AnOutputThatLostItsPixelsIsAllDamage) {
  _measure.boxes = {{"a@0", Box(10, 10, 20, 20)}};
  DrawList shown;
  shown.items = {Label("a")};
  Frame(shown, nullptr);
  Frame(shown, &shown);
  _damage.Invalidate();
  _damage.Compare(shown, &shown);
  EXPECT_FALSE(_damage.SameAsShown(shown, _viewport, shown, _measure));
  EXPECT_FALSE(_damage.Measure(shown, _viewport, shown, _measure));  // nothing on screen to compare with
  // A new viewport (the window resized) likewise.
  _damage.Shown(true, _viewport);
  const CanvasViewport wider = LetterboxViewport(900, 1138);
  _damage.Compare(shown, &shown);
  EXPECT_FALSE(_damage.Measure(shown, wider, shown, _measure));
}

}  // namespace
}  // namespace wf
