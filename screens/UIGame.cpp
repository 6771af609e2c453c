#include "screens/UIGame.h"

#include "core/GameManager.h"
#include "core/GameMode.h"
#include "screens/UIGameMenuBar.h"
#include "screens/UIGameMessage.h"
#include "screens/UIGameResult.h"
#include "screens/UIInputPanel.h"
#include "screens/UIPanelCombo.h"
#include "screens/UIPanelScore.h"
#include "sound/SoundUtil.h"

namespace wf {

namespace {
constexpr float kResultDelay = 1.5f;  // "TimeOver" is read before the result comes up
}  // namespace

void UIGame::Awake() {
  // The game has to exist before this runs: without an instance nothing is subscribed, and no
  // later step here tries again.
  if (GameManager* game = GameManager::Instance()) {
    game->_delTutorialStart.AddFor(this, [this] { OnDelegateTutorialStart(); });
    game->_delGameStart.AddFor(this, [this] { OnDelegateGameStart(); });
    game->_delGameRestart.AddFor(this, [this] { OnDelegateGameRestart(); });
    game->_delLevelUp.AddFor(this, [this] { OnDelegateLevelUp(); });
    game->_delGameOver.AddFor(this, [this](bool i_isGameWin) { OnDelegateGameOver(i_isGameWin); });
    game->_delShuffle.AddFor(this, [this] { OnDelegateShuffle(); });
    game->_delCombo.AddFor(this, [this](std::int32_t i_combo, Vec3 i_pos) { OnDelegateCombo(i_combo, i_pos); });
    game->_delScore.AddFor(this, [this](std::int32_t i_score, Vec3 i_pos) { OnDelegateScore(i_score, i_pos); });
  }
  // Both pop-ups wait hidden for their first show.
  if (UIPanelCombo* combo = _comboPanel.Get()) combo->gameObject()->SetActive(false);
  if (UIPanelScore* score = _scorePanel.Get()) score->gameObject()->SetActive(false);
}

void UIGame::SetMessage(const char* i_msg) {
  if (UIGameMessage* message = _gameMessage.Get()) message->SetMessage(i_msg);
}

void UIGame::OnDelegateTutorialStart() {
  // Holds the game while the tutorial is up; nothing in this class resumes it.
  if (GameManager* game = GameManager::Instance()) game->PauseGame(true);
  if (GameObject* tutorial = _objPanelTutorial.Get()) tutorial->SetActive(true);
}

// A game of the day's board says which it is as it starts: the day's result, or practice once
// the day's game is in the records.
void UIGame::OnDelegateGameStart() {
  const GameManager* game = GameManager::Instance();
  if (!game || !game->IsDailyBoard()) SetMessage("GameStart");
  else SetMessage(game->_curMode == kModePractice ? "Practice" : "Daily");
}

void UIGame::OnDelegateGameRestart() {
  if (UIInputPanel* panel = _inputPanel.Get()) panel->RestartGame();
  if (UIGameMenuBar* bar = _menuBar.Get()) bar->RestartGame();
}

void UIGame::OnDelegateLevelUp() {
  // The banner is only switched on here; it hides itself when its time is over.
  if (GameObject* banner = _objPanelLevelUp.Get()) banner->SetActive(true);
  // The bar reads the new level and score range from the game itself, so the event carries no
  // values.
  if (UIGameMenuBar* bar = _menuBar.Get()) bar->OnDelegateLevelUp();
  SoundUtil::PlaySFX(SoundID::SFX_LEVELUP);
}

void UIGame::OnDelegateGameOver(bool /*i_isGameWin*/) {
  SetMessage("TimeOver");
  // The new bests are stored now rather than at the result's buttons alone: a game left any
  // other way (the app killed, the pause menu's exit over the result) would lose them.
  if (GameObject* panel = _objPanelGameOver.Get())
    if (auto* result = panel->GetComponent<UIGameResult>()) result->StoreFinishedGame();
  // StoreFinishedGame has set the old bests aside by now, so the panel, when it opens, compares
  // the game with those and not with the values just saved.
  Invoke("OpenResultPanel", kResultDelay, [this] { OpenResultPanel(); });
}

void UIGame::OpenResultPanel() {
  if (GameObject* panel = _objPanelGameOver.Get()) panel->SetActive(true);
}

void UIGame::OnDelegateShuffle() { SetMessage("Shuffle"); }

void UIGame::OnDelegateCombo(int i_combo, Vec3 i_pos) {
  if (UIPanelCombo* combo = _comboPanel.Get()) combo->SetCombo(i_combo, i_pos);
}

void UIGame::OnDelegateScore(int i_score, Vec3 i_pos) {
  if (UIPanelScore* score = _scorePanel.Get()) score->SetScore(i_score, i_pos);
}

}  // namespace wf
