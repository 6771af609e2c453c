/*
 * Starts the title's services and answers its buttons. Start runs the initialisation and the music
 * at once, leaves the banner for a delayed call and asks for a sign-in only if there is none yet.
 * The game and records buttons leave through SceneChanger, while the settings button opens a panel
 * within this scene.
 */
#include "screens/UITitle.h"

#include "core/InitManager.h"
#include "platform/services/GameServices.h"
#include "save/SocialManager.h"
#include "screens/SceneChanger.h"
#include "services/AdsOperatorMain.h"
#include "sound/SoundUtil.h"

namespace wf {

void UITitle::Start() {
  // The records screen calls Init as well, so it must tolerate repeated calls.
  InitManager::Init();
  SoundUtil::PlayBGM(SoundID::BGM_TITLE);
  Invoke("RequestBannser", kBannerDelay, [this] { RequestBannser(); });
  // Every visit to the title checks the sign-in; a player already signed in is left alone, and
  // a failed sign-in changes nothing here.
  GameServicesClient& services = GameServicesClient::Active();
  if (!services.IsSignedIn()) services.SignIn([](bool) {});
}

void UITitle::OnClickGameStart() {
  SoundUtil::PlayClick();
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::GAME, kSceneDelay);
}

void UITitle::OnClickRecord() {
  SoundUtil::PlayClick();
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::RECORD, kSceneDelay);
}

void UITitle::OnClickRanking() {
  SoundUtil::PlayClick();
  SocialManager::ShowLeaderboardUI();
}

void UITitle::OnClickSetting() {
  SoundUtil::PlayClick();
  // The panel is only hidden when it closes, so this shows the same object again with its sliders
  // as they were.
  if (GameObject* panel = _objPanelSetting.Get()) panel->SetActive(true);
}

void UITitle::OnClickThropy() { SoundUtil::PlayClick(); }

void UITitle::RequestBannser() { AdsOperatorMain::RequestBanner(); }

void UITitle::ActivateStartButton() {
  if (GameObject* button = _objStartButton.Get()) button->SetActive(true);
}

}  // namespace wf
