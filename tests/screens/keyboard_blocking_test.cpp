// The physical keyboard reaches the typing panel exactly when a tap on the on-screen keys
// would: whatever covers the keys for the pointer (the tutorial, the pause menu, the result
// panel, the leaderboard, an ad) covers them for the keyboard too.
#include <memory>
#include <string>

#include "platform/services/AdNetwork.h"
#include "platform/services/AdObjects.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalGameServices.h"
#include "screens/UIInputPanel.h"
#include "tests/screens/game_screen_fixture.h"

namespace wf {
namespace {

using test::FramesFor;

enum class CoverKind { Tutorial, PauseMenu, ResultPanel, Leaderboard, InterstitialAd };

struct Cover {
  const char* name;
  const char* shown;  // the object that must be shown while the keys are covered
  CoverKind kind;
};

class KeyboardBlocking : public test::GameScreenTest, public ::testing::WithParamInterface<Cover> {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    _line = Get<Text>("TextInput");
    ASSERT_NE(_line, nullptr);
  }
  void TearDown() override {
    LocalGameServices::Instance().CloseLeaderboard();
    _ad.reset();
    GameScreenTest::TearDown();
  }

  void Play() {
    CloseTutorial();
    SkipCountdown();
    ASSERT_TRUE(_game->_isGameStart);
    ASSERT_FALSE(_game->_isGamePause);
  }
  void Open(CoverKind i_kind) {
    switch (i_kind) {
      case CoverKind::Tutorial:  // every game opens on it
        break;
      case CoverKind::PauseMenu:
        Play();
        Tap("ButtonMenu");
        break;
      case CoverKind::ResultPanel:
        Play();
        EndGame();
        Frames(FramesFor(1.5f));
        break;
      case CoverKind::Leaderboard:
        Play();
        LocalGameServices::Instance().ShowLeaderboard();
        Frames(1);
        break;
      case CoverKind::InterstitialAd:
        Play();
        _ad = LocalAdNetwork::Get().CreateInterstitial("test-interstitial");
        _ad->Load({});
        Frames(2);
        ASSERT_TRUE(_ad->IsLoaded());
        _ad->Show();
        Frames(1);
        break;
    }
  }
  void Type(const std::string& i_text) {
    PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Text);
    e.text = i_text;
    _engine->Inject(e);
    Frames(1);
  }
  void Press(PlatformEvent::Key i_key) {
    PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Key);
    e.key = i_key;
    _engine->Inject(e);
    Frames(1);
  }
  // A tap on an on-screen key, as the player's finger would make it.
  void Tap(const std::string& i_key) {
    Vec2 c[4];
    Find(i_key)->GetComponent<RectTransform>()->CanvasCorners(c);
    const Vec2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    _engine->Inject(PlatformEvent::Pointer(PlatformEvent::Type::PointerDown, at));
    _engine->Inject(PlatformEvent::Pointer(PlatformEvent::Type::PointerUp, at));
    Frames(1);
  }

  Text* _line = nullptr;
  std::shared_ptr<InterstitialAd> _ad;
};

TEST_P(KeyboardBlocking, KeysDoNothingWhileTheOnScreenKeysAreCovered) {
  Open(GetParam().kind);
  ASSERT_TRUE(Shown(GetParam().shown));
  _line->SetText("AB");
  Debug::Drain();

  // The pointer is stopped first: the keyboard must be stopped by the same thing.
  Tap("Key_Q");
  ASSERT_EQ(_line->GetText(), "AB") << "the cover lets taps through";

  Type("cat");
  EXPECT_EQ(_line->GetText(), "AB");
  Press(PlatformEvent::Key::Backspace);
  EXPECT_EQ(_line->GetText(), "AB");
  Press(PlatformEvent::Key::Enter);
  EXPECT_EQ(_line->GetText(), "AB");
  for (const std::string& line : Debug::Drain()) {
    EXPECT_NE(line.rfind("FindMatchedBlock", 0), 0u) << line;
    EXPECT_NE(line, "SoundPlay : 101, False") << "a covered key makes no key click";
  }
  EXPECT_EQ(Find("Key_A")->FindChild("Back")->_localPosition, Vec3(0, 0, 0)) << "no key looks pressed";
}

INSTANTIATE_TEST_SUITE_P(Covers, KeyboardBlocking,
                         ::testing::Values(Cover{"Tutorial", "UIPanelTutorial", CoverKind::Tutorial},
                                           Cover{"PauseMenu", "UIGameMenuPanel", CoverKind::PauseMenu},
                                           Cover{"ResultPanel", "UIGameResult", CoverKind::ResultPanel},
                                           Cover{"Leaderboard", "LeaderboardScreen", CoverKind::Leaderboard},
                                           Cover{"InterstitialAd", "AdInterstitial", CoverKind::InterstitialAd}),
                         [](const ::testing::TestParamInfo<Cover>& i_info) { return std::string(i_info.param.name); });

using KeyboardInPlay = KeyboardBlocking;

TEST_F(KeyboardInPlay, LettersBackAndEnterReachTheLineInPlay) {
  Play();
  Debug::Drain();
  Type("cat");
  EXPECT_EQ(_line->GetText(), "CAT");
  Press(PlatformEvent::Key::Backspace);
  EXPECT_EQ(_line->GetText(), "CA");
  Press(PlatformEvent::Key::Enter);
  UIInputPanel* panel = FindObjectOfType<UIInputPanel>();
  EXPECT_EQ(panel->TypedLine(), "");  // the missed CA may still show on the label
  EXPECT_TRUE(Debug::Contains("FindMatchedBlock : CA"));
  // Once the cover is gone the keyboard types again: after the pause menu is closed.
  Tap("ButtonMenu");
  ASSERT_TRUE(Shown("UIGameMenuPanel"));
  Type("x");
  EXPECT_EQ(panel->TypedLine(), "");
  Click("ButtonResume");
  Frames(FramesFor(0.5f));
  ASSERT_FALSE(Shown("UIGameMenuPanel"));
  Type("x");
  EXPECT_EQ(_line->GetText(), "X");
}

}  // namespace
}  // namespace wf
