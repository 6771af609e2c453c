#include "screens/UITitle.h"

#include "core/DailyBoard.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/RunState.h"
#include "platform/Time.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/services/GameServices.h"
#include "save/SocialManager.h"
#include "screens/SceneChanger.h"
#include "services/AdsOperatorMain.h"
#include "sound/SoundUtil.h"

namespace wf {

namespace {
bool g_openDaily = false;
}  // namespace

void UITitle::OpenDailyAtStart() {
  RunState::Register("UITitle open daily", [] { g_openDaily = false; });
  g_openDaily = true;
}

void UITitle::Start() {
  InitManager::Init();
  SoundUtil::PlayBGM(SoundID::BGM_TITLE);
  Invoke("RequestBannser", kBannerDelay, [this] { RequestBannser(); });
  if (Text* t = _textStreak.Get()) {
    const Date today = Time::TodayUtc();
    const RecordData* records = InitManager::GetRecordData();
    t->SetText(records ? StreakText(DailyBoard::Streak(*records, today), DailyBoard::IsPlayed(*records, today))
                       : StreakText(0, false));
  }
  if (g_openDaily) {
    g_openDaily = false;
    OnClickDaily();
  }
  // Every visit to the title checks the sign-in; a player already signed in is left alone, and
  // a failed sign-in changes nothing here.
  GameServicesClient& services = GameServicesClient::Active();
  if (!services.IsSignedIn()) services.SignIn([](bool) {});
}

void UITitle::OnClickGameStart() {
  SoundUtil::PlayClick();
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::GAME, kSceneDelay);
}

void UITitle::OnClickDaily() {
  SoundUtil::PlayClick();
  GameManager::SetNextDaily(true);
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::GAME, kSceneDelay);
}

std::string UITitle::StreakText(int i_days, bool i_isTodayPlayed) {
  if (i_days <= 0) return "today's board";
  const std::string days = std::to_string(i_days) + (i_days == 1 ? " day" : " days");
  return i_isTodayPlayed ? days + " in a row" : days + ", play today";
}

void UITitle::OnClickRecord() {
  SoundUtil::PlayClick();
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::RECORD, kSceneDelay);
}

// The score board itself, not whatever board the client would pick. A signed-out player is
// signed in first and sees the board once the sign-in has answered, whatever it answered: a
// failed sign-in is ignored, and the client still shows what it can.
void UITitle::OnClickRanking() {
  SoundUtil::PlayClick();
  const std::string& board = GPGSIds::leaderboard_score();
  GameServicesClient& services = GameServicesClient::Active();
  if (services.IsSignedIn()) {
    services.ShowLeaderboard(board);
    return;
  }
  // The answer may come after the player has left the title: then the board no longer opens.
  services.SignIn([board, title = Ref<GameObject>(gameObject())](bool) {
    if (const GameObject* o = title.Get(); o && !o->IsDestroying()) GameServicesClient::Active().ShowLeaderboard(board);
  });
}

void UITitle::OnClickSetting() {
  SoundUtil::PlayClick();
  // The panel is only hidden when it closes, so this shows the same object again with its sliders
  // as they were.
  if (GameObject* panel = _objPanelSetting.Get()) panel->SetActive(true);
}

void UITitle::OnClickThropy() {
  SoundUtil::PlayClick();
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::TROPHIES, kSceneDelay);
}

void UITitle::OnClickAppQuit() {
  SoundUtil::PlayClick();
  Debug::Log("UITitle : quit");
  Application::Quit();
}

void UITitle::OnBackKey() {
  if (Button* quit = _buttonAppQuit.Get()) Input::FocusOn(quit);
}

void UITitle::RequestBannser() { AdsOperatorMain::RequestBanner(); }

void UITitle::ActivateStartButton() {
  if (GameObject* button = _objStartButton.Get()) button->SetActive(true);
}

}  // namespace wf
