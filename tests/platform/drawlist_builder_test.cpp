// The draw-list builder's pictures: plain, nine-sliced and filled horizontally, vertically and
// round, each drawn where its rectangle lies on the canvas.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/DrawListBuilder.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// The canvas box and picture box (uv) one mesh covers.
struct Covered {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
};

Covered CoveredBy(const DrawMesh& i_mesh) {
  Covered c;
  for (const DrawVertex& v : i_mesh.vertices) {
    c.left = std::min(c.left, v.pos.x);
    c.right = std::max(c.right, v.pos.x);
    c.top = std::min(c.top, v.pos.y);
    c.bottom = std::max(c.bottom, v.pos.y);
    c.u0 = std::min(c.u0, v.uv.x);
    c.u1 = std::max(c.u1, v.uv.x);
    c.v0 = std::min(c.v0, v.uv.y);
    c.v1 = std::max(c.v1, v.uv.y);
  }
  return c;
}

void ExpectCovers(const Covered& c, float i_left, float i_top, float i_right, float i_bottom) {
  EXPECT_NEAR(c.left, i_left, 1e-3);
  EXPECT_NEAR(c.top, i_top, 1e-3);
  EXPECT_NEAR(c.right, i_right, 1e-3);
  EXPECT_NEAR(c.bottom, i_bottom, 1e-3);
}

void ExpectUv(const Covered& c, float i_u0, float i_v0, float i_u1, float i_v1) {
  EXPECT_NEAR(c.u0, i_u0, 1e-5);
  EXPECT_NEAR(c.v0, i_v0, 1e-5);
  EXPECT_NEAR(c.u1, i_u1, 1e-5);
  EXPECT_NEAR(c.v1, i_v1, 1e-5);
}

class DrawListBuilding : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // 200 x 40 at the canvas centre: x 260 … 460, y 620 … 660.
    _image = ui::MakeImage("img", ui::MakeCanvas("Canvas"), {}, {200, 40}, Color::White(), "Pictures/block_blue");
  }
  std::vector<DrawItem> Build() {
    DrawListBuilder builder(_engine->GetBackend());
    builder.AddTrees(_engine->Roots());
    return builder.Take().items;
  }
  Image* _image = nullptr;
};

TEST_F(DrawListBuilding, APlainPictureIsOneQuadOverItsRectangle) {
  const auto items = Build();
  ASSERT_EQ(items.size(), 1u);
  ExpectCovers(CoveredBy(items[0].mesh), 260, 620, 460, 660);
  ExpectUv(CoveredBy(items[0].mesh), 0, 0, 1, 1);
  EXPECT_EQ(items[0].mesh.indices, (decltype(items[0].mesh.indices){0, 1, 2, 0, 2, 3}));
  _image->_color.a = 0;
  EXPECT_TRUE(Build().empty()) << "an unseen picture costs nothing";
}

TEST_F(DrawListBuilding, AStraightFillShowsItsPartFromEitherEnd) {
  struct Case {
    FillMethod method;
    bool fromEnd;
    float left, top, right, bottom;  // canvas
    float u0, v0, u1, v1;
  };
  // A quarter filled; the canvas's y runs down, the picture's v too.
  const Case cases[] = {
      {FillMethod::Horizontal, false, 260, 620, 310, 660, 0, 0, 0.25f, 1},
      {FillMethod::Horizontal, true, 410, 620, 460, 660, 0.75f, 0, 1, 1},
      {FillMethod::Vertical, false, 260, 650, 460, 660, 0, 0.75f, 1, 1},
      {FillMethod::Vertical, true, 260, 620, 460, 630, 0, 0, 1, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + (c.fromEnd ? " from the end" : ""));
    _image->_fillMethod = c.method;
    _image->_fillFromEnd = c.fromEnd;
    _image->SetFillAmount(0.25f);
    auto items = Build();
    ASSERT_EQ(items.size(), 1u);
    ExpectCovers(CoveredBy(items[0].mesh), c.left, c.top, c.right, c.bottom);
    ExpectUv(CoveredBy(items[0].mesh), c.u0, c.v0, c.u1, c.v1);
    _image->SetFillAmount(0);
    EXPECT_TRUE(Build().empty());
  }
}

TEST_F(DrawListBuilding, ARoundFillFansOutClockwiseFromTwelveToTheEdge) {
  _image->_fillMethod = FillMethod::Radial360;
  for (const bool fromEnd : {false, true}) {
    SCOPED_TRACE(fromEnd ? "anticlockwise" : "clockwise");
    _image->_fillFromEnd = fromEnd;
    _image->SetFillAmount(0.5f);
    const auto items = Build();
    ASSERT_EQ(items.size(), 1u);
    const DrawMesh& mesh = items[0].mesh;
    ASSERT_GE(mesh.vertices.size(), 3u);
    EXPECT_NEAR(mesh.vertices[0].pos.x, 360, 1e-3);
    EXPECT_NEAR(mesh.vertices[0].pos.y, 640, 1e-3);
    // Half of it: the right half clockwise, the left half the other way, from the top edge's middle.
    EXPECT_NEAR(mesh.vertices[1].pos.x, 360, 1e-3);
    EXPECT_NEAR(mesh.vertices[1].pos.y, 620, 1e-3);
    for (std::size_t i = 1; i < mesh.vertices.size(); ++i) {
      const Vec2 p = mesh.vertices[i].pos;
      EXPECT_TRUE(fromEnd ? p.x <= 360.001f : p.x >= 359.999f) << p.x;
      const bool onEdge = std::fabs(p.x - 260) < 1e-3f || std::fabs(p.x - 460) < 1e-3f || std::fabs(p.y - 620) < 1e-3f ||
                          std::fabs(p.y - 660) < 1e-3f;
      EXPECT_TRUE(onEdge) << p.x << ", " << p.y;
    }
    ExpectCovers(CoveredBy(mesh), fromEnd ? 260 : 360, 620, fromEnd ? 360 : 460, 660);
    EXPECT_EQ(mesh.indices.size(), 3 * (mesh.vertices.size() - 2)) << "one fan around the centre";
  }
}

TEST_F(DrawListBuilding, ANineSlicedPictureKeepsItsCornersAndStretchesTheRest) {
  _image->_slice = 10;
  auto items = Build();
  ASSERT_EQ(items.size(), 9u);
  ExpectCovers(CoveredBy(items[0].mesh), 260, 620, 270, 630);  // top-left corner, its own size
  ExpectUv(CoveredBy(items[0].mesh), 0, 0, 0.25f, 0.25f);
  ExpectCovers(CoveredBy(items[4].mesh), 270, 630, 450, 650);  // the middle stretches
  ExpectUv(CoveredBy(items[4].mesh), 0.25f, 0.25f, 0.75f, 0.75f);
  ExpectCovers(CoveredBy(items[8].mesh), 450, 650, 460, 660);
  // A border past half the height meets in the middle: the middle row is gone.
  _image->_slice = 30;
  _image->_sliceSource = 0.4f;
  items = Build();
  ASSERT_EQ(items.size(), 6u);
  ExpectCovers(CoveredBy(items[0].mesh), 260, 620, 280, 640);
  ExpectUv(CoveredBy(items[0].mesh), 0, 0, 0.4f, 0.4f);
  // Without a picture there is nothing to slice: one plain quad.
  _image->_sprite.clear();
  ASSERT_EQ(Build().size(), 1u);
}

// A block's growth eases its scale towards 1 by a fifth of the gap a frame, and in floats it
// settles a few units in the last place short of it: its label must then be drawn at its own
// size, not as a scaled copy for the rest of the game.
TEST_F(DrawListBuilding, ALabelWithinFloatNoiseOfItsOwnSizeIsAtItsOwnSize) {
  Text* label = ui::MakeText("label", _image->gameObject()->Parent(), {}, {200, 40}, "WORD", 30);
  _image->gameObject()->SetActive(false);
  float settled = 0.5f;
  for (int i = 0; i < 400; ++i) settled += (1 - settled) * 0.2f;
  ASSERT_LT(settled, 1.0f) << "the easing was meant to stop short of 1";
  const struct {
    float scale, drawn;
  } cases[] = {{settled, 1}, {1.00005f, 1}, {1, 1}, {0.9998f, 0.9998f}, {0.5f, 0.5f}, {1.25f, 1.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale);
    label->gameObject()->_localScale = {c.scale, c.scale, c.scale};
    const auto items = Build();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].kind, DrawItem::Kind::Text);
    if (c.drawn == 1) {
      EXPECT_EQ(items[0].text.scale, 1.0f) << "exactly: the painter draws such a run texel for pixel";
    } else {
      EXPECT_FLOAT_EQ(items[0].text.scale, c.drawn);
    }
  }
}

}  // namespace
}  // namespace wf
