// A running game is not lost to a crash nor to a switch of window: its snapshot is saved every
// five seconds of play and at each level-up, after the frame's picture is out; a window that
// loses the keyboard pauses the game with the pause menu up, and getting it back resumes nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "app/App.h"
#include "board/CellManager.h"
#include "core/GameManager.h"
#include "platform/SaveStore.h"
#include "screens/UIGameMenuPanel.h"
#include "tests/support/GameBoard.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

const SaveSettings kBoard{"board.dat"};

class Autosave : public test::GameBoardTest {
 protected:
  Autosave() { _skipTutorial = false; }  // each test closes the tutorial itself, through Play
  // The tutorial closed and the countdown over: the clock runs.
  void Play() {
    _game->PauseGame(false);
    SkipCountdown();
    Frames(1);
    ASSERT_GT(_game->_gameTime, 0);
  }
  // Frames until the game clock reaches i_seconds.
  void PlayUntil(float i_seconds) {
    for (int i = 0; i < 60 * 60 && _game->_gameTime < i_seconds; ++i) Frames(1);
  }
  static bool Saved() { return SaveStore::Load("saved", false, kBoard); }
  static float StoredTime() { return SaveStore::Load("time", -1.0f, kBoard); }
  static int SaveLines() {
    const std::vector<std::string> log = Debug::Recent();
    return static_cast<int>(std::count(log.begin(), log.end(), "Board Data is Saved"));
  }
  bool MenuShown() const {
    const UIGameMenuPanel* menu = FindObjectOfType<UIGameMenuPanel>();
    return menu && menu->gameObject()->IsActiveInHierarchy();
  }
};

TEST_F(Autosave, ARunningGameIsSavedEveryFiveSecondsOfPlayAndAtEachLevelUp) {
  Play();
  PlayUntil(4.9f);
  EXPECT_FALSE(Saved()) << "nothing before five seconds of play";
  PlayUntil(5.0f);
  ASSERT_TRUE(Saved()) << "saved without a pause or a quit";
  EXPECT_NEAR(StoredTime(), _game->_gameTime, 1.0f / 60 + 1e-4f) << "the game as it stood in that frame";
  EXPECT_EQ(SaveStore::Load("score", -1, kBoard), _game->_score);

  // The clock of play, not of the frames: a paused game saves nothing more.
  Debug::Clear();
  _game->PauseGame(true);
  Frames(60 * 12);
  EXPECT_EQ(SaveLines(), 0);
  _game->PauseGame(false);
  PlayUntil(9.9f);
  EXPECT_EQ(SaveLines(), 0) << "five seconds of play since the last save are not up yet";
  PlayUntil(10.0f);
  EXPECT_EQ(SaveLines(), 1);
  EXPECT_NEAR(StoredTime(), _game->_gameTime, 1.0f / 60 + 1e-4f);

  // A level-up is saved at once.
  Debug::Clear();
  _game->_score = _game->CurTotalScore();
  Frames(1);
  ASSERT_EQ(_game->_curLevel, 2);
  EXPECT_EQ(SaveLines(), 1);
  EXPECT_EQ(SaveStore::Load("level", 0, kBoard), 2);
  EXPECT_EQ(SaveStore::Load("score", -1, kBoard), _game->_score);
  EXPECT_GT(SaveStore::Load("count", 0, kBoard), 0) << "with its blocks";
}

TEST_F(Autosave, AGameSavedWhilePlayedResumesInTheNextRun) {
  Play();
  _game->_totalChar = 42;  // (a score would raise the level, which saves at once)
  PlayUntil(5.0f);
  const float clock = _game->_gameTime;
  // The process ends without a word to the game (as a kill does): no pause, no quit.
  _engine.reset();
  SaveStore::CloseAll();
  NewRun(99);
  RegisterGame();
  _engine->LoadSceneNow("Game");
  Frames(1);
  const GameManager* game = GameManager::Instance();
  EXPECT_EQ(game->_totalChar, 42);
  EXPECT_FLOAT_EQ(game->_gameTime, clock);
}

TEST_F(Autosave, LosingTheKeyboardPausesTheGameWithItsMenuAndGettingItBackResumesNothing) {
  Play();
  PlayUntil(2.0f);
  ASSERT_FALSE(_game->_isGamePause);
  ASSERT_FALSE(MenuShown());
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::FocusLost));
  EXPECT_TRUE(_game->_isGamePause);
  EXPECT_TRUE(MenuShown());
  const float clock = _game->_gameTime;
  Frames(60 * 3);
  EXPECT_FLOAT_EQ(_game->_gameTime, clock) << "the clock stands";
  EXPECT_TRUE(Saved()) << "and the game is kept";
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::FocusGained));
  Frames(60 * 3);
  EXPECT_TRUE(_game->_isGamePause) << "the player resumes, not the window";
  EXPECT_TRUE(MenuShown());
  EXPECT_FLOAT_EQ(_game->_gameTime, clock);
  // The pause menu's resume goes on from there.
  UIGameMenuPanel* menu = FindObjectOfType<UIGameMenuPanel>();
  ASSERT_NE(menu, nullptr);
  menu->OnClickResume();
  Frames(60);
  EXPECT_FALSE(_game->_isGamePause);
  EXPECT_GT(_game->_gameTime, clock);
}

TEST_F(Autosave, LosingTheKeyboardAfterTheGameIsOverChangesNothing) {
  Play();
  _game->_gameTimeMax = _game->_gameTime;
  Frames(1);
  ASSERT_TRUE(_game->_isGameOver);
  Debug::Clear();
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::FocusLost));
  Frames(2);
  EXPECT_FALSE(_game->_isGamePause);
  EXPECT_FALSE(MenuShown());
  EXPECT_FALSE(Saved());
  EXPECT_EQ(SaveLines(), 0);
}

}  // namespace
}  // namespace wf
