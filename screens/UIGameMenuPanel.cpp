/*
 * Both buttons sound at once and act 0.4 s later: resuming hides the menu and lifts the pause,
 * while leaving saves and logs at the click and hands the wait to the scene switcher.
 */
#include "screens/UIGameMenuPanel.h"

#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "screens/SceneChanger.h"
#include "services/FirebaseManager.h"
#include "sound/SoundUtil.h"

namespace wf {

namespace {
constexpr float kClickDelay = 0.4f;  // the click sound plays out before the screen changes
}  // namespace

void UIGameMenuPanel::OnClickResume() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  // The replay input is recorded at the click; the unpausing itself follows only in ResumeGame.
  if (GameManager* game = GameManager::Instance()) game->RecordInput(ReplayInput::Resume);
  Invoke("ResumeGame", kClickDelay, [this] { ResumeGame(); });
}

void UIGameMenuPanel::ResumeGame() {
  gameObject()->SetActive(false);
  if (GameManager* game = GameManager::Instance()) game->PauseGame(false);
}

void UIGameMenuPanel::OnClickGameExit() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  if (GameManager* game = GameManager::Instance()) {
    // As when the app goes away: only an unfinished game is kept.
    game->SaveSnapshot();
    // The logged game_time is the time left, not played: 45 s into a 60 s game it is 15.
    if (auto* f = FirebaseManager::Instance())
      f->LogEvent("game_exit", {{FirebaseManager::ParameterScore(), static_cast<std::int64_t>(game->_score)},
                                {"game_time", static_cast<double>(game->_gameTimeMax - game->_gameTime)}});
  }
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::TITLE, kClickDelay);
}

}  // namespace wf
