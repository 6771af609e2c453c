// The small screen pieces: the scale pulse, the spinning panel that grows in, the shaking clock,
// the text holder, the start countdown, and the screen helpers.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/UiBuild.h"
#include "screens/MessageEffect.h"
#include "screens/PanelClockIcon.h"
#include "screens/ScaleAnimation.h"
#include "screens/UIPanelRotate.h"
#include "screens/UIStartCountdown.h"
#include "screens/Util.h"
#include "tests/screens/game_screen_fixture.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

using UiAnim = test::EngineTest;

// The pulse loses 0.4 of scale over one second, so at 60 frames a second it stands at 1.4 - 0.4 *
// 30 / 60 = 1.2 after 30 frames and at 1.0 after 60.
TEST_F(UiAnim, APulseFallsFromOnePointFourToRestInOneSecondAndStops) {
  GameObject* target = GameObject::Create("Target");
  target->_localScale = {0.7f, 0.7f, 0.7f};
  auto* pulse = target->AddComponent<ScaleAnimation>();
  pulse->_trTarget = target;
  Frames(5);
  EXPECT_EQ(target->_localScale.x, 0.7f) << "never activated: the object keeps its own scale";

  pulse->Activate();
  EXPECT_FLOAT_EQ(pulse->_curScale, 1.4f);
  Frames(30);
  EXPECT_NEAR(target->_localScale.x, 1.2f, 1e-3);
  EXPECT_EQ(target->_localScale.x, target->_localScale.y);
  Frames(30);
  EXPECT_NEAR(target->_localScale.x, 1.0f, 1e-3);
  // Half a second past the end. The checks above allow rounding, while the next one is exact: the
  // pulse has to land on 1.0 and stay there.
  Frames(30);
  EXPECT_EQ(target->_localScale.x, 1.0f) << "the pulse ends at the resting scale";
  EXPECT_EQ(pulse->_scaleSpeed, 0);
}

TEST_F(UiAnim, APanelWaitsItsDelayThenGrowsATenthOfTheGapPerFrame) {
  GameObject* holder = GameObject::Create("Holder");
  GameObject* root = GameObject::Create("Root", holder);
  auto* rotate = holder->AddComponent<UIPanelRotate>();
  rotate->_trRoot = root;
  rotate->_rot = -90;
  rotate->_scaleDelay = 0.3f;
  // The delay and spin were set after the component was added, so the object is hidden and shown
  // again to start the run with these values.
  holder->SetActive(false);
  holder->SetActive(true);  // shown: the delay starts now
  EXPECT_EQ(root->_localScale, (Vec3{0, 0, 0}));
  std::vector<float> scales;
  for (int f = 0; f < 20; ++f) {
    Frames(1);
    scales.push_back(root->_localScale.x);
  }
  const auto firstGrowing = std::find_if(scales.begin(), scales.end(), [](float s) { return s > 0; });
  ASSERT_NE(firstGrowing, scales.end());
  const long index = firstGrowing - scales.begin();
  // The index counts from zero, so index + 1 frames have run. The delay of 0.3 s is 18 frames, and
  // the tolerance of a frame and a half accepts 17 to 19.
  EXPECT_NEAR(static_cast<float>(index + 1) / 60, 0.3f, 1.5f / 60) << "invisible for the delay";
  // Each frame adds a tenth of what is missing to 1: 0 + 0.1 * 1 = 0.1, then 0.1 + 0.1 * 0.9 =
  // 0.19. Twenty recorded frames still hold the second value when growth starts at frame 19.
  EXPECT_NEAR(*firstGrowing, 0.1f, 1e-5);
  EXPECT_NEAR(*(firstGrowing + 1), 0.19f, 1e-5);
  // The spin is in degrees per second: 20 frames at -90 give -30, with the frames of the delay
  // counted in.
  EXPECT_NEAR(root->_localRotation, -90.0f * 20 / 60, 1e-3) << "the spin runs from the start";

  holder->SetActive(false);
  holder->SetActive(true);
  EXPECT_EQ(root->_localScale, (Vec3{0, 0, 0})) << "every show grows in again";
}

TEST_F(UiAnim, AMessageHolderWritesItsLabel) {
  Text* label = ui::MakeText("TextMessage", GameObject::Create("Holder"), {}, {100, 40}, "", 20);
  auto* holder = label->gameObject()->AddComponent<MessageEffect>();
  holder->_textMessage = label;
  holder->SetMessage("COMBO");
  EXPECT_EQ(label->GetText(), "COMBO");
}

TEST_F(UiAnim, ParsesCommaSeparatedIntegersOrNothing) {
  // The second argument is added to each number, so 3,5,8 with 1 gives 4, 6, 9; left out, the
  // numbers stay as written.
  EXPECT_EQ(Util::ParseStrToIntArray("3,5,8", 1), (std::vector<std::int32_t>{4, 6, 9}));
  EXPECT_EQ(Util::ParseStrToIntArray("-7"), (std::vector<std::int32_t>{-7}));
  // One bad piece rejects the whole list: "1,2x" gives nothing rather than the 1 before it, and an
  // empty string gives nothing rather than an empty list.
  for (const char* bad : {"", "1,,2", "1,", "a", "1,2x"}) EXPECT_EQ(Util::ParseStrToIntArray(bad), std::nullopt) << bad;
}

TEST_F(UiAnim, WorldPositionsBecomeCanvasPointsFromTheCentre) {
  GameObject* canvas = ui::MakeCanvas("Canvas");
  if (!canvas->GetComponent<RectTransform>()) canvas->AddComponent<RectTransform>()->_size = {720, 1280};
  const Vec3 centre = Util::WorldPosToCanvasPos(canvas, {0, 0, 0});
  EXPECT_NEAR(centre.x, 0, 1e-3);
  EXPECT_NEAR(centre.y, 0, 1e-3);
  // One world unit is 100 canvas units, so this point is half of a 720 by 1280 canvas away from
  // its centre.
  const Vec3 corner = Util::WorldPosToCanvasPos(canvas, {3.6f, 6.4f, 0});
  EXPECT_NEAR(corner.x, 360, 1e-2);
  EXPECT_NEAR(corner.y, 640, 1e-2);
  EXPECT_EQ(corner.z, 0);
}

// A screen of chosen height and density.
class MetricsBackend : public HeadlessBackend {
 public:
  MetricsBackend(int i_height, float i_dpi) : _height(i_height), _dpi(i_dpi) {}
  int ScreenHeight() override { return _height; }
  float Dpi() override { return _dpi; }

 private:
  int _height;
  float _dpi;
};

TEST_F(UiAnim, TheBannerHeightFollowsTheScreenInDensityUnits) {
  // The height in density units is pixels * 160 / dpi. Above 720 the banner is 90 units, above 400
  // it is 50, otherwise 32, then scaled back to pixels: 600 px at 240 dpi is 400 units, so 32 *
  // 1.5 = 48.
  const struct {
    int height;
    float dpi, pixels;
  } cases[] = {{1920, 480, 150}, {1280, 160, 90}, {721, 160, 90}, {720, 160, 50}, {401, 160, 50}, {400, 160, 32}, {600, 240, 48}};
  for (const auto& c : cases) {
    // The old engine goes first; assigning alone would build the new one while the old still
    // lived.
    _engine.reset();
    EngineOptions o;
    o.dataDir = WORDFUSE_TEST_DATA_DIR;
    o.saveDir = _saveDir;
    _engine = std::make_unique<Engine>(std::make_unique<MetricsBackend>(c.height, c.dpi), o);
    EXPECT_FLOAT_EQ(Util::GetADHeight(), c.pixels) << c.height << " px at " << c.dpi << " dpi";
  }
}

class ClockIcon : public test::GameScreenTest {
 protected:
  // The widest shake seen over many frames with this much time left.
  float WidestShake(float i_left) {
    _game->_gameTimeMax = 300;
    // Game time counts up, so 12 seconds left means 288 of 300.
    _game->_gameTime = 300 - i_left;
    float widest = 0;
    for (int f = 0; f < 300; ++f) {
      Frames(1);
      const Vec3 p = _icon->_localPosition;
      // The limit holds for each axis by itself, not for the distance from the centre.
      widest = std::max({widest, std::abs(p.x), std::abs(p.y)});
      EXPECT_EQ(p.z, 0);
    }
    return widest;
  }
  void SetUp() override {
    GameScreenTest::SetUp();
    auto* clock = Get<PanelClockIcon>("PanelClockIcon");
    ASSERT_NE(clock, nullptr);
    _icon = clock->_trClockIcon.Get();
    ASSERT_NE(_icon, nullptr);
    Hold(true);  // the clock stays where the test puts it
  }
  GameObject* _icon = nullptr;
};

TEST_F(ClockIcon, ShakesHarderThroughTheLastTenSeconds) {
  EXPECT_EQ(WidestShake(12), 0) << "still with more than ten seconds left";
  // The lower bounds rely on the many frames sampled: the widest offset must come close to its
  // limit, 2.0 at ten seconds and 2.5 at five.
  const float atTen = WidestShake(10);
  EXPECT_LE(atTen, 2.0f);
  EXPECT_GT(atTen, 1.8f);
  const float atFive = WidestShake(5);
  EXPECT_LE(atFive, 2.5f);
  EXPECT_GT(atFive, 2.2f);
}

TEST_F(ClockIcon, StaysWhereItWasOnceTheGameIsOver) {
  // Called for its effect: it leaves the icon shaken with three seconds left, when it would go on
  // moving if the game were not over.
  WidestShake(3);
  const Vec3 last = _icon->_localPosition;
  _game->_isGameOver = true;
  Frames(10);
  EXPECT_EQ(_icon->_localPosition, last);
}

TEST_F(ClockIcon, TheStartCountdownCountsThreeTwoOneGo) {
  Text* text = Get<UIStartCountdown>("UIStartCountdown")->_textCountdown.Get();
  // The label drops the fraction, so 3.9 reads 3, while 3.0 already reads 2 once the frame has
  // run. Below one second it reads GO!.
  const struct {
    float left;
    const char* text;
  } cases[] = {{3.9f, "3"}, {3.0f, "2"}, {2.5f, "2"}, {1.5f, "1"}, {0.9f, "GO!"}};
  for (const auto& c : cases) {
    _board->_initTime = c.left;
    Frames(1);
    EXPECT_TRUE(text->gameObject()->IsActiveSelf()) << c.left;
    EXPECT_EQ(text->GetText(), c.text) << c.left;
  }
  _board->_initTime = 0;
  Frames(1);
  EXPECT_FALSE(text->gameObject()->IsActiveSelf());
}

}  // namespace
}  // namespace wf
