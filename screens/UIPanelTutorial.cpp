#include "screens/UIPanelTutorial.h"

#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "sound/SoundUtil.h"

namespace wf {

namespace {
constexpr float kCloseDelay = 0.4f;  // the click sound plays out first
}  // namespace

void UIPanelTutorial::OnClickClose() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  if (GameManager* game = GameManager::Instance()) game->RecordInput(ReplayInput::TutorialClose);
  Invoke("ClosePanel", kCloseDelay, [this] { ClosePanel(); });
}

void UIPanelTutorial::ClosePanel() {
  if (GameManager* game = GameManager::Instance()) {
    game->PauseGame(false);  // Paused(false) takes the pause menu away as well
    game->_delGameStart.Raise();
  }
  gameObject()->SetActive(false);
}

}  // namespace wf
