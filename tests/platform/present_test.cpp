// A window shows a frame only when it differs from the one on screen: a still screen is shown
// once, a change is shown once, an animation is shown every frame, and a window that lost its
// pixels is shown again. Also the draw lists' equality that decides it, field by field.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// A window as far as the engine can tell (it is not headless), counting what it is handed to show.
class CountingWindow : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool IsHeadless() const override { return false; }
  void Present(const DrawList& i_frame) override {
    ++_presented;
    HeadlessBackend::Present(i_frame);
  }
  int _presented = 0;
};

// Moves its object a little every frame, as a falling block does.
class Drift : public Component {
 public:
  void Update() override { gameObject()->_localPosition.y -= 1.5f; }
};

// Turns its object 0.4 degrees clockwise every frame, as the result panel's light does.
class Turn : public Component {
 public:
  void Update() override { gameObject()->_localRotation -= 0.4f; }
};

class PresentTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    _engine.reset();
    EngineOptions o;
    o.dataDir = _dataDir;
    o.saveDir = _saveDir;
    o.seed = 7;
    o.seedGiven = true;
    auto window = std::make_unique<CountingWindow>(1.0 / 60);
    _window = window.get();
    _headless = window.get();
    _engine = std::make_unique<Engine>(std::move(window), o);
    GameObject* canvas = ui::MakeCanvas("Canvas");
    _label = ui::MakeText("Label", canvas, ui::FromTopLeft(360, 300), {400, 60}, "still", 32);
    _image = ui::MakeImage("Image", canvas, ui::FromTopLeft(360, 700), {200, 200}, Color::White(), "Pictures/cell");
  }

  // Presents over i_frames frames.
  int PresentsOver(int i_frames) {
    const int before = _window->_presented;
    Frames(i_frames);
    return _window->_presented - before;
  }

  CountingWindow* _window = nullptr;
  Text* _label = nullptr;
  Image* _image = nullptr;
};

TEST_F(PresentTest, AStillScreenIsShownOnceAndEachChangeOnceMore) {
  EXPECT_EQ(PresentsOver(60), 1);  // the first frame only
  EXPECT_EQ(_engine->FrameCount(), 60u);
  EXPECT_EQ(_engine->PresentCount(), 1u);

  _label->SetText("moved on");
  EXPECT_EQ(PresentsOver(60), 1);
  EXPECT_EQ(_engine->LastFrame(), _window->LastFrame());

  _image->_color = Color(1, 0.5f, 0.5f, 1);
  EXPECT_EQ(PresentsOver(60), 1);

  // Set back to what it was: a change all the same, since the screen shows the last one.
  _image->_color = Color::White();
  EXPECT_EQ(PresentsOver(60), 1);
  EXPECT_EQ(_engine->PresentCount(), 4u);
  EXPECT_EQ(_engine->FrameCount(), 240u);
}

TEST_F(PresentTest, AnAnimationIsShownEveryFrame) {
  Frames(1);
  _image->gameObject()->AddComponent<Drift>();
  Frames(1);  // it starts moving on the frame after it was added
  EXPECT_EQ(PresentsOver(60), 60);
  // Once it stops, so do the presents.
  _image->gameObject()->SetActive(false);
  EXPECT_EQ(PresentsOver(1), 1);  // the frame without it
  EXPECT_EQ(PresentsOver(30), 0);
}

TEST_F(PresentTest, AWindowThatLostItsPixelsIsShownAgain) {
  Frames(10);
  ASSERT_EQ(_engine->PresentCount(), 1u);
  _engine->RequestPresent();
  EXPECT_EQ(PresentsOver(1), 1);
  EXPECT_EQ(PresentsOver(10), 0);  // once, not from then on

  // The window says so through an event (shown again, resized).
  _engine->Inject(PlatformEvent::Of(PlatformEvent::Type::Expose));
  EXPECT_EQ(PresentsOver(1), 1);
  EXPECT_EQ(PresentsOver(10), 0);
}

// A screen that showed nothing new for kStillFrames frames is still: a frame run on it without a
// look (the window's loop runs a still screen's frames a few at a time) shows nothing, the next
// look shows what changed meanwhile; input, or two looked frames in a row that both changed, end
// the stillness at once.
TEST_F(PresentTest, AStillScreensFramesShowChangesAtTheNextLookOrAtOnceWithInput) {
  Frames(Engine::kStillFrames);
  EXPECT_FALSE(_engine->ScreenStill());  // the first frame was a change
  Frames(1);
  EXPECT_TRUE(_engine->ScreenStill());

  _label->SetText("changed");
  _engine->RunFrame(false);
  _engine->RunFrame(false);
  EXPECT_EQ(_window->_presented, 1);  // not looked at yet
  _engine->RunFrame(true);
  EXPECT_EQ(_window->_presented, 2);
  EXPECT_EQ(_engine->LastFrame(), _window->LastFrame());
  // A change now and then (a cursor's blink) leaves it still: the next look shows the next.
  EXPECT_TRUE(_engine->ScreenStill());
  _label->SetText("changed again");
  _engine->RunFrame(false);
  _engine->RunFrame(true);
  EXPECT_EQ(_window->_presented, 3);
  EXPECT_TRUE(_engine->ScreenStill());
  // Two looked frames in a row that both show something new are an animation.
  _label->SetText("moving");
  _engine->RunFrame(true);
  EXPECT_EQ(_window->_presented, 4);
  EXPECT_FALSE(_engine->ScreenStill());
  // Not still: every frame is looked at, whatever the loop says.
  _label->SetText("moving on");
  _engine->RunFrame(false);
  EXPECT_EQ(_window->_presented, 5);

  Frames(Engine::kStillFrames);
  ASSERT_TRUE(_engine->ScreenStill());
  _label->SetText("typed");
  PlatformEvent typed = PlatformEvent::Of(PlatformEvent::Type::Text);
  typed.text = "a";
  _engine->Inject(typed);
  _engine->RunFrame(false);
  EXPECT_EQ(_window->_presented, 6);
  EXPECT_FALSE(_engine->ScreenStill());
}

// The angle a light's quad is drawn at, degrees anticlockwise (canvas y runs down).
float DrawnAngle(const DrawMesh& i_mesh) {
  const Vec2 edge = i_mesh.vertices[1].pos - i_mesh.vertices[0].pos;
  return -std::atan2(edge.y, edge.x) * 180 / 3.14159265f;
}

// An animation with a redraw-rate hint turns every frame but is shown at its rate, each time where
// it has turned to, and the screen stays still for the window's loop; the frames between are
// skipped whether the loop looks at each or at every fourth.
TEST_F(PresentTest, AHintedAnimationIsShownAtItsRateWhereItHasGotTo) {
  _label->gameObject()->SetActive(false);
  _image->_redrawRate = 15;
  Frames(1);
  _image->gameObject()->AddComponent<Turn>();
  Frames(Engine::kStillFrames + 1);
  struct Case {
    const char* what;
    int lookEvery;
    int rate;
    int presents;  // over 120 frames
  };
  const Case cases[] = {
      {"every frame looked at, 15 a second", 1, 15, 30}, {"every fourth looked at, 15 a second", 4, 15, 30},
      {"every frame looked at, 10 a second", 1, 10, 20}, {"every fourth looked at, 10 a second: on the looks", 4, 10, 15},
      {"60 a second: every frame", 1, 60, 120},
  };
  for (const Case& c : cases) {
    _image->_redrawRate = static_cast<std::uint8_t>(c.rate);
    Frames(8);
    int presents = 0;
    for (int f = 1; f <= 120; ++f) {
      const int before = _window->_presented;
      _engine->RunFrame(f % c.lookEvery == 0);
      if (_window->_presented == before) continue;
      ++presents;
      const float turned = _image->gameObject()->_localRotation;
      EXPECT_NEAR(std::remainder(DrawnAngle(_engine->LastFrame().items.back().mesh) - turned, 360.0f), 0.0f, 1e-2f)
          << c.what << " frame " << f;
      if (c.rate < 60) {
        EXPECT_TRUE(_engine->ScreenStill()) << c.what << " frame " << f;
        EXPECT_TRUE(_engine->Pacer().LastChangeHinted()) << c.what;
      }
    }
    EXPECT_NEAR(presents, c.presents, 1) << c.what;
  }
}

// A hinted change beside any other change is no longer held back: the label that changes every
// frame is shown every frame, the light with it; input shows at once what it changed.
TEST_F(PresentTest, AHintedChangeBesideAnotherIsShownAtOnce) {
  _image->_redrawRate = 15;
  _image->gameObject()->AddComponent<Turn>();
  Frames(Engine::kStillFrames + 4);
  for (int f = 0; f < 8; ++f) {
    _label->SetText("count " + std::to_string(f));
    EXPECT_EQ(PresentsOver(1), 1) << "frame " << f;
    EXPECT_FALSE(_engine->Pacer().LastChangeHinted()) << "frame " << f;
  }
  _label->SetText("still");
  Frames(Engine::kStillFrames + 4);
  ASSERT_TRUE(_engine->ScreenStill());
  Frames(3);  // the hint is due again
  _engine->Inject(PlatformEvent::Of(PlatformEvent::Type::Expose));
  EXPECT_EQ(PresentsOver(1), 1);
  _image->_color = Color(1, 0.5f, 0.5f, 1);  // a change of another kind on the hinted item itself
  PlatformEvent typed = PlatformEvent::Of(PlatformEvent::Type::Text);
  typed.text = "a";
  _engine->Inject(typed);
  EXPECT_EQ(PresentsOver(1), 1);
  EXPECT_EQ(_engine->LastFrame().items.back().mesh.color, _image->_color);
}

TEST_F(PresentTest, AScreenshotIsAPresentAndLeavesNothingToShowAfter) {
  Frames(5);
  std::filesystem::create_directories(_saveDir);
  const std::string file = (_saveDir / "shot.png").string();
  EXPECT_TRUE(_engine->Screenshot(file));
  EXPECT_EQ(_engine->PresentCount(), 2u);
  EXPECT_EQ(PresentsOver(10), 0);
}

// Every field of a draw list that changes pixels makes two lists differ; equal lists are equal.
TEST(DrawListEquality, EveryFieldThatShowsCounts) {
  DrawList base;
  DrawItem mesh;
  mesh.mesh.picture = "Pictures/cell";
  mesh.mesh.vertices = {{{0, 0}, {0, 0}}, {{10, 0}, {1, 0}}, {{10, 10}, {1, 1}}, {{0, 10}, {0, 1}}};
  mesh.mesh.indices = {0, 1, 2, 0, 2, 3};
  mesh.mesh.color = Color(1, 1, 1, 1);
  DrawItem text;
  text.kind = DrawItem::Kind::Text;
  text.text.text = "word";
  text.text.fontSize = 32;
  text.text.pos = {5, 6};
  text.text.outline = true;
  text.text.outlineWidth = 2;
  base.items = {mesh, text};

  const DrawList copy = base;
  EXPECT_EQ(copy, base);

  struct Case {
    const char* name;
    std::function<void(DrawList&)> change;
  };
  const Case cases[] = {
      {"clear colour", [](DrawList& l) { l.clearColor.g += 0.01f; }},
      {"one item more", [](DrawList& l) { l.items.push_back(l.items[0]); }},
      {"one item less", [](DrawList& l) { l.items.pop_back(); }},
      {"order", [](DrawList& l) { std::swap(l.items[0], l.items[1]); }},
      {"kind", [](DrawList& l) { l.items[0].kind = DrawItem::Kind::Text; }},
      {"picture", [](DrawList& l) { l.items[0].mesh.picture = "Pictures/stone"; }},
      {"vertex position", [](DrawList& l) { l.items[0].mesh.vertices[2].pos.x += 0.001f; }},
      {"vertex uv", [](DrawList& l) { l.items[0].mesh.vertices[1].uv.y = 0.5f; }},
      {"a vertex more", [](DrawList& l) { l.items[0].mesh.vertices.push_back({}); }},
      {"indices", [](DrawList& l) { l.items[0].mesh.indices[5] = 1; }},
      {"mesh colour", [](DrawList& l) { l.items[0].mesh.color.a = 0.99f; }},
      {"flash", [](DrawList& l) { l.items[0].mesh.flash = true; }},
      {"clipped", [](DrawList& l) { l.items[0].clipped = true; }},
      {"clip", [](DrawList& l) { l.items[0].clip.height = 3; }},
      {"text", [](DrawList& l) { l.items[1].text.text = "Word"; }},
      {"font size", [](DrawList& l) { l.items[1].text.fontSize = 33; }},
      {"text scale", [](DrawList& l) { l.items[1].text.scale = 1.0001f; }},
      {"text position", [](DrawList& l) { l.items[1].text.pos.y = 6.5f; }},
      {"text colour", [](DrawList& l) { l.items[1].text.color.r = 0.2f; }},
      {"outline", [](DrawList& l) { l.items[1].text.outline = false; }},
      {"outline colour", [](DrawList& l) { l.items[1].text.outlineColor.b = 0.5f; }},
      {"outline width", [](DrawList& l) { l.items[1].text.outlineWidth = 3; }},
  };
  for (const Case& c : cases) {
    DrawList changed = base;
    c.change(changed);
    EXPECT_FALSE(changed == base) << c.name;
  }
}

}  // namespace
}  // namespace wf
