// Widgets: text measuring with size markup, sliders, buttons and pointer routing, drawing order.
#include "platform/UiBuild.h"
#include "platform/Camera.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// Drives a running test engine through a canvas that SetUp makes. A test builds widgets under that
// canvas, injects pointer events or changes a widget directly, then checks callbacks, measured
// sizes or the draw list. Injected events are followed by Frames(1) before the results are read.
// Canvas positions are in pixels of a 720 × 1280 area with y growing downwards, so a widget given
// no position is centred at (360, 640), and the expected numbers follow from that.
class Widgets : public test::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, so that the canvas is made with the engine already running.
    EngineTest::SetUp();
    _canvas = ui::MakeCanvas("Canvas");
  }
  // Press and release are both injected before the one frame runs, so a whole click has to be
  // recognised within a single frame. The release is a copy of the press with its type changed,
  // which keeps both at the same point.
  void Tap(float x, float y) {
    PlatformEvent down = PlatformEvent::Of(PlatformEvent::Type::PointerDown);
    down.pos = {x, y};
    PlatformEvent up = down;
    up.type = PlatformEvent::Type::PointerUp;
    _engine->Inject(down);
    _engine->Inject(up);
    Frames(1);
  }
  GameObject* _canvas = nullptr;
};

// The second argument is the size of text outside any tag, and the third turns markup on. A tag
// ends the current run and the closing tag brings back the outer size, so the first line gives
// runs of 40, 28 and 40.
TEST_F(Widgets, SizeMarkupSplitsRunsAndNests) {
  const auto lines = Text::Parse("12<size=28>/m</size> ok\nnext", 40, true);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].size(), 3u);
  EXPECT_EQ(lines[0][0].text, "12");
  EXPECT_EQ(lines[0][0].size, 40);
  EXPECT_EQ(lines[0][1].text, "/m");
  EXPECT_EQ(lines[0][1].size, 28);
  EXPECT_EQ(lines[0][2].text, " ok");
  EXPECT_EQ(lines[0][2].size, 40);
  EXPECT_EQ(lines[1][0].text, "next");
  // Malformed or unknown tags stay as text; a stray close tag too.
  const auto odd = Text::Parse("<size=x>a</size><b>", 30, true);
  // One run, not several: text that looks like a tag but is refused must not split the run around
  // it.
  ASSERT_EQ(odd[0].size(), 1u);
  EXPECT_EQ(odd[0][0].text, "<size=x>a</size><b>");
  // With markup off, even a well-formed tag is plain text.
  EXPECT_EQ(Text::Parse("<size=20>a", 30, false)[0][0].text, "<size=20>a");
}

// Widths are compared with each other, not with fixed numbers, so the test does not depend on the
// font's exact metrics. The check that the digits are wider than 0 keeps the sum from passing when
// nothing is measured at all.
TEST_F(Widgets, PreferredWidthMeasuresEachRunAtItsSize) {
  Text* big = ui::MakeText("big", _canvas, {}, {600, 80}, "123/m", 40);
  Text* mixed = ui::MakeText("mixed", _canvas, {}, {600, 80}, "123<size=20>/m</size>", 40);
  Text* digits = ui::MakeText("digits", _canvas, {}, {600, 80}, "123", 40);
  Text* small = ui::MakeText("small", _canvas, {}, {600, 80}, "/m", 20);
  EXPECT_GT(digits->PreferredWidth(), 0);
  EXPECT_NEAR(mixed->PreferredWidth(), digits->PreferredWidth() + small->PreferredWidth(), 1.0);
  // The same letters, but here the "/m" is measured at 40 instead of 20.
  EXPECT_LT(mixed->PreferredWidth(), big->PreferredWidth());
  // The widest line counts.
  Text* two = ui::MakeText("two", _canvas, {}, {600, 80}, "123\n123123", 40);
  Text* six = ui::MakeText("six", _canvas, {}, {600, 80}, "123123", 40);
  EXPECT_FLOAT_EQ(two->PreferredWidth(), six->PreferredWidth());
}

// Starting at 5, setting 5 changes nothing, 12 is clamped to 10 and is reported as 10, and setting
// 10 again is no change. The silent setter moves the value to 3 without a call, so one entry is
// expected.
TEST_F(Widgets, SliderRaisesItsCallbackOnlyOnAChange) {
  Slider* s = ui::MakeSlider("s", _canvas, {}, {400, 20}, 0, 10, 5);
  std::vector<float> seen;
  s->_onValueChanged.Add([&](float v) { seen.push_back(v); });
  s->SetValue(5);
  s->SetValue(12);  // clamped to the maximum
  s->SetValue(10);
  s->SetValueWithoutNotify(3);
  EXPECT_EQ(seen, (std::vector<float>{10}));
  EXPECT_FLOAT_EQ(s->Value(), 3);
  // Whole numbers round to the nearest, not down: 6.6 becomes 7.
  s->_wholeNumbers = true;
  s->SetValue(6.6f);
  EXPECT_FLOAT_EQ(s->Value(), 7);
}

TEST_F(Widgets, SliderFollowsAPointerDrag) {
  // Slider centred on the canvas, 400 wide: canvas x 160 … 560.
  Slider* s = ui::MakeSlider("s", _canvas, {}, {400, 40}, 0, 1, 0);
  std::vector<float> seen;
  s->_onValueChanged.Add([&](float v) { seen.push_back(v); });
  PlatformEvent down = PlatformEvent::Of(PlatformEvent::Type::PointerDown);
  // (260 - 160) / 400 = 0.25 of the range 0 … 1.
  down.pos = {260, 640};
  _engine->Inject(down);
  Frames(1);
  EXPECT_NEAR(s->Value(), 0.25, 1e-4);
  PlatformEvent move = PlatformEvent::Of(PlatformEvent::Type::PointerMove);
  move.pos = {700, 900};  // dragged past the end, off the slider
  // The slider that took the press keeps following the pointer outside its own rectangle, and the
  // value stops at the maximum.
  _engine->Inject(move);
  PlatformEvent up = PlatformEvent::Of(PlatformEvent::Type::PointerUp);
  up.pos = {700, 900};
  _engine->Inject(up);
  Frames(1);
  EXPECT_FLOAT_EQ(s->Value(), 1);
  // One call for 0.25 and one for 1. The release at the same point as the move adds none, because
  // the value no longer changes.
  EXPECT_EQ(seen.size(), 2u);
  // The fill follows the value.
  EXPECT_FLOAT_EQ(s->_fillRect->_size.x, 400);
}

TEST_F(Widgets, ButtonIsHitTestedAgainstItsRectangle) {
  // 200 x 100 at canvas (360, 640): x 260 … 460, y 590 … 690.
  Button* b = ui::MakeButton("b", _canvas, {}, {200, 100}, "Go", 30, Color::White());
  int presses = 0;
  b->_onClick.Add([&] { ++presses; });
  // One pixel left of the rectangle, then one pixel above it. The two taps that count below lie
  // one pixel inside opposite corners.
  Tap(259, 640);
  Tap(360, 589);
  EXPECT_EQ(presses, 0);
  Tap(261, 641);
  Tap(459, 689);
  EXPECT_EQ(presses, 2);
  // A press that is released off the button is no click.
  PlatformEvent down = PlatformEvent::Of(PlatformEvent::Type::PointerDown);
  down.pos = {360, 640};
  PlatformEvent up = PlatformEvent::Of(PlatformEvent::Type::PointerUp);
  up.pos = {100, 100};
  _engine->Inject(down);
  _engine->Inject(up);
  Frames(1);
  // Still the two earlier presses: a click needs both its press and its release on the button.
  EXPECT_EQ(presses, 2);
  // Hidden buttons and buttons that do not take input get nothing.
  b->_interactable = false;
  Tap(360, 640);
  // Input is switched back on before hiding, so the second tap is refused for being hidden and for
  // no other reason.
  b->_interactable = true;
  b->gameObject()->SetActive(false);
  Tap(360, 640);
  EXPECT_EQ(presses, 2);
}

// Both buttons share one rectangle, so only their order decides. The later sibling is drawn on top
// and gets the press, and the one below hears nothing.
TEST_F(Widgets, TheTopmostWidgetTakesThePress) {
  Button* under = ui::MakeButton("under", _canvas, {}, {200, 100}, "", 30, Color::White());
  Button* over = ui::MakeButton("over", _canvas, {}, {200, 100}, "", 30, Color::White());
  int u = 0, o = 0;
  under->_onClick.Add([&] { ++u; });
  over->_onClick.Add([&] { ++o; });
  Tap(360, 640);
  EXPECT_EQ(o, 1);
  EXPECT_EQ(u, 0);
  // A blocking image drawn over both takes the press for itself.
  ui::MakeImage("shade", _canvas, {}, {720, 1280}, Color(0, 0, 0, 0.5f))->_raycastTarget = true;
  Tap(360, 640);
  EXPECT_EQ(o, 1);
  // A rotated button is hit where it is drawn.
  GameObject* turned = ui::MakeButton("turned", _canvas, ui::FromTopLeft(100, 1100), {200, 40}, "", 20, Color::White())
                           ->gameObject();
  turned->_localRotation = 90;
  int t = 0;
  turned->GetComponent<Button>()->_onClick.Add([&] { ++t; });
  // The shade covers the whole canvas and blocks presses, so the turned button has to be the last
  // sibling to be reached.
  turned->SetAsLastSibling();
  // Unturned, the button spans y 1080 … 1120 and this tap would miss. Turned by 90 degrees it
  // spans x 80 … 120 and y 1000 … 1200.
  Tap(100, 1010);  // 90 canvas units above its centre: inside once turned upright
  EXPECT_EQ(t, 1);
}

TEST_F(Widgets, DrawOrderIsTreeOrderAndHiddenSubtreesAreSkipped) {
  Image* a = ui::MakeImage("a", _canvas, {}, {10, 10}, Color(1, 0, 0));
  Image* b = ui::MakeImage("b", _canvas, {}, {10, 10}, Color(0, 1, 0));
  // A child of b, so it is drawn right after b and moves or hides together with it.
  ui::MakeImage("c", b->gameObject(), {}, {10, 10}, Color(0, 0, 1));
  auto colors = [&] {
    std::vector<Color> out;
    // Each image has its own colour, so the list of colours tells which images are drawn and in
    // what order.
    for (const auto& item : _engine->BuildDrawList().items) out.push_back(item.mesh.color);
    return out;
  };
  EXPECT_EQ(colors(), (std::vector<Color>{Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)}));
  a->gameObject()->SetAsLastSibling();
  EXPECT_EQ(colors(), (std::vector<Color>{Color(0, 1, 0), Color(0, 0, 1), Color(1, 0, 0)}));
  b->gameObject()->SetActive(false);
  // Hiding b removes c as well, though c itself was never switched off.
  EXPECT_EQ(colors(), (std::vector<Color>{Color(1, 0, 0)}));
}

TEST_F(Widgets, CanvasUnitsMapToCanvasPixels) {
  // The position given is the image's centre: 100 ± 25 and 200 ± 10 give the corners below.
  // Corners 0 and 2 are opposite ones, the top left and the bottom right.
  Image* img = ui::MakeImage("img", _canvas, ui::FromTopLeft(100, 200), {50, 20}, Color::White());
  Vec2 corners[4];
  img->gameObject()->GetComponent<RectTransform>()->CanvasCorners(corners);
  EXPECT_NEAR(corners[0].x, 75, 1e-3);
  EXPECT_NEAR(corners[0].y, 190, 1e-3);
  EXPECT_NEAR(corners[2].x, 125, 1e-3);
  EXPECT_NEAR(corners[2].y, 210, 1e-3);
  // A world position of (1, 1) is 100 canvas units right of and above the centre.
  EXPECT_EQ(Camera::WorldToCanvas({1, 1, 0}), (Vec2{460, 540}));
  EXPECT_EQ(Camera::WorldToViewport({0, 0, 0}), (Vec3{0.5f, 0.5f, 0}));
}

// A quarter fill of a picture 200 wide draws 50 units, and its texture coordinate also stops at
// 0.25, so the picture is cut off and not squeezed.
TEST_F(Widgets, PartialFillDrawsAPartOfThePicture) {
  Image* img = ui::MakeImage("img", _canvas, {}, {200, 40}, Color::White());
  img->_fillMethod = FillMethod::Horizontal;
  img->SetFillAmount(0.25f);
  const auto list = _engine->BuildDrawList();
  ASSERT_EQ(list.items.size(), 1u);
  const auto& v = list.items[0].mesh.vertices;
  EXPECT_NEAR(v[1].pos.x - v[0].pos.x, 50, 1e-3);
  EXPECT_NEAR(v[1].uv.x, 0.25, 1e-6);
  img->SetFillAmount(0);
  // An empty fill adds no item at all, not one of zero width.
  EXPECT_TRUE(_engine->BuildDrawList().items.empty());
  img->SetFillAmount(7);
  EXPECT_FLOAT_EQ(img->_fillAmount, 1);
}

// A resource name and whether MapName must refuse it.
struct NameCase {
  const char* name;
  bool refused;
};

class ResourceNames : public test::EngineTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ResourceNames, StayInsideTheDataFolder) {
  const NameCase c = GetParam();
  const auto mapped = Resources::MapName(c.name);
  EXPECT_EQ(!mapped.has_value(), c.refused) << c.name;
  if (c.refused) {
    // The report has to carry the name exactly as it was given, with its own separators.
    EXPECT_TRUE(Debug::Contains(std::string("Resource Name Refused : ") + c.name));
  } else {
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->string().find(".."), std::string::npos);
  }
}

// Both separators, and a "." step, are accepted. Refused are names that climb out, absolute paths,
// a drive letter and the empty name. "a/../../b" starts inside the folder but goes up two levels
// after one down, so looking at the first part alone would not be enough.
INSTANTIATE_TEST_SUITE_P(Names, ResourceNames,
                         ::testing::Values(NameCase{"Tables\\wordlist_eng3", false}, NameCase{"Tables/wordlist_eng3", false},
                                           NameCase{"Fonts/./DejaVuSans-Bold.ttf", false}, NameCase{"../secret", true},
                                           NameCase{"Tables\\..\\..\\etc\\passwd", true}, NameCase{"/etc/passwd", true},
                                           NameCase{"\\etc\\passwd", true}, NameCase{"C:\\Windows", true}, NameCase{"", true},
                                           NameCase{"a/../../b", true}));

// A name without an extension is found by trying the extensions listed, and one that already has
// its extension needs no list. A missing file and a refused name give the caller the same empty
// answer.
TEST_F(Widgets, ResourcesResolveWithEitherSeparatorAndAnswerNoneWhenMissing) {
  EXPECT_TRUE(Resources::Resolve("Fonts\\DejaVuSans-Bold", {".ttf"}));
  EXPECT_TRUE(Resources::Resolve("Fonts/DejaVuSans-Bold.ttf", {}));
  EXPECT_FALSE(Resources::LoadText("Tables/no_such_table"));
  EXPECT_FALSE(Resources::LoadText("../CMakeLists"));
}

}  // namespace
}  // namespace wf
