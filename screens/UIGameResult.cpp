#include "screens/UIGameResult.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/InitManager.h"
#include "screens/ScaleAnimation.h"
#include "screens/SceneChanger.h"
#include "screens/TextFormat.h"
#include "services/AdsOperatorMain.h"
#include "sound/SoundUtil.h"

namespace wf {

namespace {
constexpr float kClickDelay = 0.4f;  // the click sound plays out first
constexpr float kLightStep = -0.4f;  // degrees per frame, clockwise
}  // namespace

void UIGameResult::Awake() {
  InitManager::Init();  // the bests come with the start-up; later calls find it done
  Init();
}

void UIGameResult::OnEnable() { Init(); }

void UIGameResult::ReadNewValues() {
  const GameManager* game = GameManager::Instance();
  if (!game) return;
  _newCharCount = game->_totalChar;
  _newCharPerMin = game->_gameTime > 0 ? static_cast<float>(game->_totalChar) * 60 / game->_gameTime : 0;
  _newScore = game->_score;
}

void UIGameResult::Init() {
  const GameManager* game = GameManager::Instance();
  if (Text* t = _textLevel.Get()) t->SetText("LEVEL " + TextFormat::Plain(static_cast<std::int64_t>(game ? game->_curLevel : 1)));
  ReadNewValues();

  std::int32_t bestChars = 0, bestScore = 0;
  float bestSpeed = 0;
  if (_isBestsHeld) {
    bestChars = _heldCharCount;
    bestSpeed = _heldCharPerMin;
    bestScore = _heldScore;
  } else if (const UserData* user = InitManager::GetUserData()) {
    bestChars = user->CharCount();
    bestSpeed = user->CharPerMin();
    bestScore = user->Score();
  }

  if (Text* t = _textTotal.Get())
    t->SetText(TextFormat::Grouped(_newCharCount) + "<size=38>(" + TextFormat::Grouped(bestChars) + ")</size>");
  if (Text* t = _textSpeed.Get())
    t->SetText(TextFormat::Whole(_newCharPerMin) + "<size=38>(" + TextFormat::Whole(bestSpeed) + ") /m</size>");
  if (Text* t = _textScore.Get())
    t->SetText(TextFormat::Grouped(_newScore) + "<size=38>(" + TextFormat::Grouped(bestScore) + ")</size>");

  if (game) ShowTyping(game->_typingStats);

  // Equal to the best is not a new best.
  const bool contest = !(game && game->IsPractice());
  const std::array<bool, std::tuple_size_v<decltype(_objNewIcon)>> isNew = {
      contest && bestChars < _newCharCount, contest && bestSpeed < _newCharPerMin, contest && bestScore < _newScore};
  for (std::size_t i = 0; i < _objNewIcon.size(); ++i)
    if (GameObject* icon = _objNewIcon[i].Get()) {
      icon->SetActive(isNew[i]);
      // A new best pulses once as the panel comes up.
      if (auto* pulse = icon->GetComponent<ScaleAnimation>(); pulse && isNew[i]) pulse->Activate();
    }
}

void UIGameResult::ShowTyping(const TypingStats& i_stats) {
  if (Text* t = _textAccuracy.Get()) {
    const float accuracy = i_stats.Accuracy();
    std::string text = accuracy < 0 ? std::string("-") : TextFormat::Whole(accuracy * 100) + "%";
    text += "<size=26>  " + TextFormat::Grouped(i_stats.WrongSubmits()) + (i_stats.WrongSubmits() == 1 ? " miss" : " misses") +
            ", " + TextFormat::Grouped(i_stats.Backspaces()) + (i_stats.Backspaces() == 1 ? " Backspace" : " Backspaces") +
            "</size>";
    t->SetText(text);
  }
  if (Text* t = _textTypoCost.Get()) {
    std::string text = "Misses cost " + TextFormat::Plain(std::round(i_stats.MissTime() * 10) / 10) + " s";
    const std::string slow = i_stats.SlowestLetters(3);
    if (!slow.empty()) {
      text += "   Slowest:";
      for (const char c : slow) text += std::string(" ") + c;
    }
    t->SetText(text);
  }
}

void UIGameResult::StoreFinishedGame() {
  if (const UserData* user = InitManager::GetUserData()) {
    _heldCharCount = user->CharCount();
    _heldCharPerMin = user->CharPerMin();
    _heldScore = user->Score();
    _isBestsHeld = true;
  }
  ReadNewValues();
  SaveValue();
}

void UIGameResult::SaveValue() {
  UserData* user = InitManager::GetUserData();
  if (!user) return;
  // The bot's show is no game of the player's, and practice is no contest: they beat no best.
  if (const GameManager* game = GameManager::Instance(); game && (game->_isDemoGame || game->IsPractice())) return;
  user->SetCharCount(_newCharCount);
  user->SetCharPerMin(_newCharPerMin);
  user->SetScore(_newScore);
  user->Save();
}

void UIGameResult::Update() {
  if (GameObject* light = _trLight.Get()) light->_localRotation += kLightStep;
}

void UIGameResult::OnClickRestart() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  SaveValue();
  Invoke("RestartGame", kClickDelay, [this] { RestartGame(); });
}

void UIGameResult::RestartGame() {
  _isBestsHeld = false;  // the next game is measured against the bests as they are now
  gameObject()->SetActive(false);
  if (GameManager* game = GameManager::Instance()) game->RestartGame();
}

void UIGameResult::OnClickQuit() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  SaveValue();
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::TITLE, kClickDelay);
  AdsOperatorMain::RequestInterstitial();
}

}  // namespace wf
