// The scrolling viewport: clamping, the wheel, the keys, a drag, and the mask the draw list and
// the painter put on what lies under it.
#include "platform/ScrollRect.h"
#include "platform/UiBuild.h"
#include "platform/render/Offscreen.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

using Key = PlatformEvent::Key;

// A 400 × 400 viewport from canvas (160, 300) to (560, 700), scrolling a 1000-unit content.
class Scroll : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    _canvas = ui::MakeCanvas("Canvas");
    RectTransform* viewport = ui::MakeRect("Viewport", _canvas, ui::FromTopLeft(160, 300), {400, 400});
    viewport->_pivot = {0, 1};
    _content = ui::MakeRect("Content", viewport->gameObject(), {}, {400, 1000});
    _content->_pivot = {0, 1};
    _scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    _scroll->_content = _content;
    _scroll->_inertia = false;
    _scroll->_onValueChanged.Add([this](float p) { _seen.push_back(p); });
    Frames(1);
  }
  void Pointer(PlatformEvent::Type i_type, float x, float y) {
    _engine->Inject(PlatformEvent::Pointer(i_type, {x, y}));
    Frames(1);
  }
  void Press(Key i_key) {
    PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Key);
    e.key = i_key;
    _engine->Inject(e);
    Frames(1);
  }
  void Wheel(float i_lines) {
    PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Wheel);
    e.wheel = i_lines;
    _engine->Inject(e);
    Frames(1);
  }
  GameObject* _canvas = nullptr;
  RectTransform* _content = nullptr;
  ScrollRect* _scroll = nullptr;
  std::vector<float> _seen;
};

TEST_F(Scroll, PositionIsClampedToTheContentAndMovesTheContent) {
  EXPECT_FLOAT_EQ(_scroll->MaxScroll(), 600);
  _scroll->SetScrollPosition(-50);
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 0);
  _scroll->SetScrollPosition(250);
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 250);
  EXPECT_FLOAT_EQ(_content->gameObject()->_localPosition.y, 250);
  _scroll->SetScrollPosition(5000);
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 600);
  _scroll->SetScrollPosition(9000);  // no move, no event
  EXPECT_EQ(_seen, (std::vector<float>{250, 600}));

  // A content shorter than the viewport cannot scroll; a move from outside is clamped back.
  _content->SetSize({400, 300});
  Frames(1);
  EXPECT_FLOAT_EQ(_scroll->MaxScroll(), 0);
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 0);
}

TEST_F(Scroll, WheelAndKeysStepThroughTheContent) {
  Wheel(-1);  // towards the player: down the list
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 120);
  Wheel(2);
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 0);
  struct Case {
    Key key;
    float expected;
  };
  const Case cases[] = {{Key::Down, 120}, {Key::PageDown, 520}, {Key::PageDown, 600}, {Key::Up, 480},
                        {Key::Home, 0},   {Key::Up, 0},         {Key::End, 600},      {Key::PageUp, 200}};
  for (const Case& c : cases) {
    Press(c.key);
    EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), c.expected) << "key " << static_cast<int>(c.key);
  }
  // Hidden, the list leaves the keys alone.
  _scroll->gameObject()->SetActive(false);
  Press(Key::Home);
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 200);
}

TEST_F(Scroll, ADragThatStartsInsideMovesTheContentWithThePointer) {
  Pointer(PlatformEvent::Type::PointerDown, 360, 600);
  EXPECT_TRUE(_scroll->IsDragging());
  Pointer(PlatformEvent::Type::PointerMove, 360, 450);  // pulled up 150
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 150);
  Pointer(PlatformEvent::Type::PointerMove, 380, 0);  // far past the end
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 600);
  // Back down: the grabbed point of the content stays under the pointer.
  Pointer(PlatformEvent::Type::PointerMove, 360, 500);
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 100);
  Pointer(PlatformEvent::Type::PointerUp, 360, 500);
  EXPECT_FALSE(_scroll->IsDragging());
  Pointer(PlatformEvent::Type::PointerMove, 360, 100);  // not held: nothing
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 100);

  // A press above the viewport that slides into it does not drag.
  Pointer(PlatformEvent::Type::PointerDown, 360, 200);
  Pointer(PlatformEvent::Type::PointerMove, 360, 650);
  Pointer(PlatformEvent::Type::PointerMove, 360, 350);
  EXPECT_FALSE(_scroll->IsDragging());
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), 100);
  Pointer(PlatformEvent::Type::PointerUp, 360, 350);
}

TEST_F(Scroll, AFlungDragCoastsThenStops) {
  _scroll->_inertia = true;
  Pointer(PlatformEvent::Type::PointerDown, 360, 650);
  for (float y = 630; y >= 450; y -= 20) Pointer(PlatformEvent::Type::PointerMove, 360, y);
  Pointer(PlatformEvent::Type::PointerUp, 360, 450);
  const float released = _scroll->ScrollPosition();
  Frames(5);
  const float coasting = _scroll->ScrollPosition();
  EXPECT_GT(coasting, released);
  Frames(300);
  const float rest = _scroll->ScrollPosition();
  Frames(10);
  EXPECT_FLOAT_EQ(_scroll->ScrollPosition(), rest);
  EXPECT_GT(rest, coasting);
  EXPECT_LE(rest, _scroll->MaxScroll());
}

// Ten bands of 100 units under the content; two lie in the view at each position.
TEST_F(Scroll, DrawListSkipsWhatLiesOutsideTheViewportAndClipsTheRest) {
  for (int i = 0; i < 10; ++i)
    ui::MakeImage("Band" + std::to_string(i), _content->gameObject(), {200, -50.0f - 100.0f * static_cast<float>(i), 0},
                  {400, 100}, Color::White());
  ui::MakeImage("Outside", _canvas, ui::FromTopLeft(360, 1000), {100, 100}, Color::White());
  _scroll->SetScrollPosition(150);  // bands 1 (half shown) to 5 (half shown)
  const DrawList frame = _engine->BuildDrawList();
  int clipped = 0, plain = 0;
  for (const DrawItem& item : frame.items) {
    if (!item.clipped) {
      ++plain;
      continue;
    }
    ++clipped;
    EXPECT_EQ(item.clip, (ClipRect{160, 300, 400, 400}));
  }
  EXPECT_EQ(clipped, 5);  // bands 1 … 5
  EXPECT_EQ(plain, 1);
}

TEST_F(Scroll, PainterDrawsClippedItemsOnlyInsideTheirClip) {
  auto quad = [](Color i_color, bool i_clipped) {
    DrawItem item;
    item.mesh.color = i_color;
    item.mesh.vertices = {{{100, 100}, {}}, {{600, 100}, {}}, {{600, 900}, {}}, {{100, 900}, {}}};
    item.mesh.indices = {0, 1, 2, 0, 2, 3};
    item.clipped = i_clipped;
    item.clip = {200, 300, 200, 100};
    return item;
  };
  DrawList frame;
  frame.clearColor = Color::Black();
  frame.items.push_back(quad(Color(1, 0, 0, 1), true));
  DrawItem empty = quad(Color(0, 0, 1, 1), true);
  empty.clip = {700, 300, 100, 100};  // off the canvas: draws nothing, clips nothing open
  frame.items.push_back(empty);
  SurfacePtr surface = RenderToSurface(frame, _headless->Text());
  ASSERT_TRUE(surface);
  EXPECT_EQ(PixelAt(surface.get(), 300, 350), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(surface.get(), 150, 350), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(PixelAt(surface.get(), 300, 450), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(PixelAt(surface.get(), 500, 800), (Rgba{0, 0, 0, 255}));

  // After a clipped item, an unclipped one draws everywhere again.
  frame.items.push_back(quad(Color(0, 1, 0, 1), false));
  surface = RenderToSurface(frame, _headless->Text());
  ASSERT_TRUE(surface);
  EXPECT_EQ(PixelAt(surface.get(), 500, 800), (Rgba{0, 255, 0, 255}));
}

}  // namespace
}  // namespace wf
