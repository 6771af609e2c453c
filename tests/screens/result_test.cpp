// The result panel: the finished game against the bests from before it, the new-best badges,
// the bests stored as soon as the game is over, and the restart and quit buttons.
#include <array>
#include <string>

#include "core/InitManager.h"
#include "screens/SceneChanger.h"
#include "screens/ScaleAnimation.h"
#include "screens/UIGameResult.h"
#include "tests/screens/game_screen_fixture.h"

namespace wf {
namespace {

using test::FramesFor;

class Result : public test::GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    _result = Get<UIGameResult>("UIGameResult");
    ASSERT_NE(_result, nullptr);
    CloseTutorial();
    SkipCountdown();
  }
  // The bests on record before the game.
  void Bests(int i_chars, float i_speed, int i_score) {
    UserData* user = InitManager::GetUserData();
    user->_charCount = i_chars;
    user->_charPerMin = i_speed;
    user->_score = i_score;
  }
  // Ends a game with these figures and waits for the result panel.
  void FinishGame(int i_level, int i_chars, float i_seconds, int i_score) {
    _game->_curLevel = i_level;
    _game->_totalChar = i_chars;
    _game->_score = i_score;
    _game->_gameTimeMax = i_seconds;
    _game->_gameTime = i_seconds;
    Frames(1);
    ASSERT_TRUE(_game->_isGameOver);
    Frames(FramesFor(1.5f));
    ASSERT_TRUE(Shown("UIGameResult"));
  }
  std::array<bool, 3> Badges() const {
    return {_result->_objNewIcon[0]->IsActiveSelf(), _result->_objNewIcon[1]->IsActiveSelf(),
            _result->_objNewIcon[2]->IsActiveSelf()};
  }
  UIGameResult* _result = nullptr;
};

TEST_F(Result, LinesShowTheGameWithTheBestsFromBeforeIt) {
  Bests(2000, 95.2f, 500);
  // 1234 characters in 776.1 s: 95.4 a minute, above a best of 95.2 though both read 95.
  FinishGame(7, 1234, 776.1f, 500);
  EXPECT_EQ(_result->_textLevel->GetText(), "LEVEL 7");
  EXPECT_EQ(_result->_textTotal->GetText(), "1,234<size=38>(2,000)</size>");
  EXPECT_EQ(_result->_textSpeed->GetText(), "95<size=38>(95) /m</size>");
  EXPECT_EQ(_result->_textScore->GetText(), "500<size=38>(500)</size>");
  EXPECT_EQ(Badges(), (std::array<bool, 3>{false, true, false})) << "equal to the best is not new";
  // The stored bests already hold the game (stored at game over); only the greater one moved.
  const UserData* user = InitManager::GetUserData();
  EXPECT_EQ(user->CharCount(), 2000);
  EXPECT_NEAR(_result->_newCharPerMin, 95.4f, 0.01f);
  EXPECT_FLOAT_EQ(user->CharPerMin(), _result->_newCharPerMin);
  EXPECT_EQ(user->Score(), 500);
}

TEST_F(Result, AFirstGameBeatsEveryBestAboveZero) {
  Bests(0, 0, 0);
  FinishGame(2, 30, 60, 0);
  EXPECT_EQ(Badges(), (std::array<bool, 3>{true, true, false})) << "a score of 0 is no new best";
  EXPECT_EQ(_result->_textScore->GetText(), "0<size=38>(0)</size>");
  // A new best pulses as it shows.
  EXPECT_NE(_result->_objNewIcon[0]->GetComponent<ScaleAnimation>()->_scaleSpeed, 0);
  EXPECT_EQ(_result->_objNewIcon[2]->GetComponent<ScaleAnimation>()->_scaleSpeed, 0);
}

TEST_F(Result, AGameWithNoTimeShowsSpeedZero) {
  FinishGame(1, 0, 0.0f, 0);
  EXPECT_EQ(_result->_textSpeed->GetText(), "0<size=38>(0) /m</size>");
  EXPECT_EQ(_result->_newCharPerMin, 0);
}

TEST_F(Result, TheNewBestsSurviveTheAppKilledBeforeAnyButton) {
  Bests(10, 5, 100);
  ASSERT_TRUE(InitManager::GetUserData()->Save() || !InitManager::GetUserData()->IsDirty());
  _game->_totalChar = 400;
  _game->_score = 4321;
  _game->_gameTimeMax = 120;
  _game->_gameTime = 120;
  Frames(1);  // the game is over; the result panel is not even up yet
  ASSERT_TRUE(_game->_isGameOver);
  NewRun();  // no quit notification: the process is gone
  InitManager::Init();
  const UserData* user = InitManager::GetUserData();
  EXPECT_EQ(user->Score(), 4321);
  EXPECT_EQ(user->CharCount(), 400);
  EXPECT_NEAR(user->CharPerMin(), 200, 0.1f);
}

TEST_F(Result, RestartStoresAtTheClickAndHidesAfterTheClick) {
  FinishGame(3, 50, 60, 900);
  // The bests in memory as if the game-over store had not happened: the click stores them itself.
  Bests(0, 0, 0);
  InitManager::GetUserData()->_score = 10;
  Debug::Clear();
  Click("ButtonRestart");
  EXPECT_TRUE(Debug::Contains("SoundPlay : 100, False"));
  EXPECT_EQ(InitManager::GetUserData()->Score(), 900);
  EXPECT_EQ(InitManager::GetUserData()->CharCount(), 50);
  Frames(FramesFor(0.4f) - 4);
  EXPECT_TRUE(Shown("UIGameResult"));
  EXPECT_TRUE(_game->_isGameOver);
  Frames(4);
  EXPECT_FALSE(Shown("UIGameResult"));
  EXPECT_FALSE(_game->_isGameOver) << "a fresh game on the same screen";
  EXPECT_EQ(_game->_score, 0);
  EXPECT_TRUE(Shown("UIPanelTutorial"));
}

TEST_F(Result, TheNextGameIsMeasuredAgainstTheBestsAsTheyAreNow) {
  Bests(0, 0, 0);
  FinishGame(1, 60, 60, 300);
  Click("ButtonRestart");
  Frames(FramesFor(0.4f));
  CloseTutorial();
  SkipCountdown();
  FinishGame(1, 30, 60, 200);
  EXPECT_EQ(_result->_textScore->GetText(), "200<size=38>(300)</size>");
  EXPECT_EQ(Badges(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(Result, QuitStoresAsksForAnInterstitialAndLeavesForTheTitle) {
  FinishGame(2, 80, 60, 700);
  Bests(0, 0, 0);
  Debug::Clear();
  Click("ButtonQuit");
  EXPECT_EQ(InitManager::GetUserData()->Score(), 700);
  Frames(FramesFor(0.4f) - 4);
  EXPECT_EQ(SceneChanger::Instance()->_curScene, SceneChanger::SCENETAG::NONE);
  Frames(4);
  EXPECT_EQ(SceneChanger::Instance()->_curScene, SceneChanger::SCENETAG::TITLE);
  bool asked = false;
  for (const std::string& line : Debug::Recent()) asked = asked || line.rfind("Interstitial ad", 0) == 0;
  EXPECT_TRUE(asked) << "an interstitial was asked for";
}

// The panel says what it counts: the numbers in brackets, and the misses and Backspaces in
// words, one or many.
TEST_F(Result, ThePanelSaysWhatTheBracketsAndTheTypingCountsAre) {
  const Text* note = Get<Text>("CaptionBests");
  ASSERT_NE(note, nullptr);
  EXPECT_NE(note->GetText().find("bests before this game"), std::string::npos) << note->GetText();
  struct Case {
    int misses, backspaces;
    const char* says;
  };
  for (const Case c : {Case{1, 1, "1 miss, 1 Backspace<"}, Case{2, 3, "2 misses, 3 Backspaces<"}}) {
    TypingStats stats;
    for (int i = 0; i < c.misses; ++i) stats.OnSubmit(3, false, InputSource::Keyboard, i);
    stats.OnSubmit(3, true, InputSource::Keyboard, 10);
    for (int i = 0; i < c.backspaces; ++i) stats.OnBackspace(InputSource::Keyboard, 11 + i, false);
    _game->_typingStats = stats;
    _result->Init();
    EXPECT_NE(_result->_textAccuracy->GetText().find(c.says), std::string::npos) << _result->_textAccuracy->GetText();
  }
}

TEST_F(Result, TheLightTurnsWhileThePanelShows) {
  FinishGame(1, 1, 60, 1);
  GameObject* light = _result->_trLight.Get();
  const float before = light->_localRotation;
  Frames(10);
  EXPECT_NEAR(light->_localRotation, before - 4.0f, 1e-3);
}

}  // namespace
}  // namespace wf
