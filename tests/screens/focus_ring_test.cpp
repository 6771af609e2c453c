// The keyboard focus as the player sees it on the app's own screens: the button that holds the
// focus when its panel opens is ringed before any key, the first Tab goes on to the next one,
// and the settings show one highlight at a time (a volume row's band or a button's ring).
#include <algorithm>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/FocusNavigator.h"
#include "platform/Widgets.h"
#include "tests/screens/game_screen_fixture.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

bool IsRing(const DrawItem& i_item) {
  return i_item.kind == DrawItem::Kind::Mesh && i_item.mesh.picture.empty() && i_item.mesh.color == FocusNavigator::kRingColor;
}

// The rings of the frame as it would be drawn now, as the rectangles they enclose.
std::vector<Rect> Rings(Engine& i_engine) {
  const DrawList list = i_engine.BuildDrawList();
  std::vector<Rect> out;
  for (const DrawItem& item : list.items) {
    if (!IsRing(item)) continue;
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const DrawVertex& v : item.mesh.vertices) {
      left = std::min(left, v.pos.x);
      right = std::max(right, v.pos.x);
      top = std::min(top, v.pos.y);
      bottom = std::max(bottom, v.pos.y);
    }
    const float margin = FocusNavigator::kRingGap + FocusNavigator::kRingWidth;
    out.push_back({left + margin, top + margin, right - left - 2 * margin, bottom - top - 2 * margin});
  }
  return out;
}

GameObject* FindShown(Engine& i_engine, const std::string& i_name) {
  for (GameObject* root : i_engine.Roots()) {
    GameObject* o = root->Name() == i_name ? root : root->FindDescendant(i_name);
    if (o && o->IsActiveInHierarchy() && !o->IsDestroying()) return o;
  }
  return nullptr;
}

// The one ring of the frame lies round the named button.
void ExpectRingRound(Engine& i_engine, const std::string& i_name) {
  SCOPED_TRACE(i_name);
  GameObject* o = FindShown(i_engine, i_name);
  ASSERT_NE(o, nullptr);
  const std::vector<Rect> rings = Rings(i_engine);
  ASSERT_EQ(rings.size(), 1u);
  const Rect want = o->GetComponent<RectTransform>()->CanvasBounds();
  EXPECT_NEAR(rings[0].x, want.x, 0.01);
  EXPECT_NEAR(rings[0].y, want.y, 0.01);
  EXPECT_NEAR(rings[0].width, want.width, 0.01);
  EXPECT_NEAR(rings[0].height, want.height, 0.01);
}

void PressKey(Engine& i_engine, PlatformEvent::Key i_key) {
  PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Key);
  e.key = i_key;
  i_engine.Inject(e);
  i_engine.RunFrame();
}

class TitleFocus : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGame();
    _engine->LoadSceneNow("Title");
    Frames(1);
  }
  void Key(PlatformEvent::Key i_key) { PressKey(*_engine, i_key); }
  int BandsShown() {
    int n = 0;
    for (const char* band : {"ObjRowFocus0", "ObjRowFocus1"}) n += FindShown(*_engine, band) != nullptr;
    return n;
  }
};

TEST_F(TitleFocus, StartIsRingedFromTheFirstFrameAndTabGoesOnToDailyThenRecords) {
  ExpectRingRound(*_engine, "ButtonGameStart");
  Key(PlatformEvent::Key::Tab);
  ExpectRingRound(*_engine, "ButtonDaily");
  Key(PlatformEvent::Key::Tab);
  ExpectRingRound(*_engine, "ButtonRecord");
  Key(PlatformEvent::Key::Tab);
  ExpectRingRound(*_engine, "ButtonRanking");
}

TEST_F(TitleFocus, TheSettingsShowOneHighlightAtATime) {
  FindShown(*_engine, "ButtonSetting")->GetComponent<Button>()->Press();
  Frames(1);
  ASSERT_NE(FindShown(*_engine, "UITitleSetting"), nullptr);
  // Each step: the band shown (which row, -1 none) and the button ringed (empty: none).
  struct Step {
    PlatformEvent::Key key;
    int band;
    const char* ringed;
  };
  using K = PlatformEvent::Key;
  const Step steps[] = {
      {K::None, 0, ""},
      {K::Down, 1, ""},
      {K::Down, -1, "ButtonChainMarks"},
      {K::Tab, -1, "ButtonServer"},
      {K::Tab, -1, "ButtonResetRecord"},
      {K::Down, -1, "ButtonSettingClose"},
      {K::Tab, 0, ""},
      {K::Up, -1, "ButtonSettingClose"},
      {K::Left, -1, "ButtonSettingClose"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "after key " << static_cast<int>(s.key));
    if (s.key != K::None) Key(s.key);
    EXPECT_EQ(BandsShown(), s.band < 0 ? 0 : 1);
    if (s.band >= 0) {
      EXPECT_NE(FindShown(*_engine, "ObjRowFocus" + std::to_string(s.band)), nullptr);
      EXPECT_TRUE(Rings(*_engine).empty()) << "the band is the row's only mark";
    } else {
      ExpectRingRound(*_engine, s.ringed);
    }
  }
  EXPECT_FLOAT_EQ(FindShown(*_engine, "SliderBGM")->GetComponent<Slider>()->Value(), 1) << "Left on a button moves no volume";
}

class PanelFocus : public test::GameScreenTest {};

TEST_F(PanelFocus, ThePauseMenuAndTheResultPanelOpenWithTheirButtonRinged) {
  ExpectRingRound(*_engine, "ButtonTutorialClose");
  CloseTutorial();
  EXPECT_TRUE(Rings(*_engine).empty()) << "nothing ringed while playing";
  PressBack();
  ExpectRingRound(*_engine, "ButtonResume");
  PressKey(*_engine, PlatformEvent::Key::Tab);
  ExpectRingRound(*_engine, "ButtonGameExit");
  Click("ButtonResume");
  Frames(test::FramesFor(0.4f));
  SkipCountdown();
  EndGame();
  Frames(test::FramesFor(1.5f));
  ASSERT_TRUE(Shown("UIGameResult"));
  ExpectRingRound(*_engine, "ButtonRestart");
}

}  // namespace
}  // namespace wf
