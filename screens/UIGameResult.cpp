/*
 * Shows a finished game's figures beside the player's bests and hands those figures to the user
 * data. StoreFinishedGame copies the bests into the held fields before it saves, and Init, run on
 * waking and on each enabling, compares against that copy, so the panel can be shown again without
 * the game being measured against itself. ReadNewValues fills the fields that the texts, the share
 * line and SaveValue draw on. The held copy lasts until RestartGame drops it.
 */
#include "screens/UIGameResult.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/InitManager.h"
#include "platform/Application.h"
#include "platform/Log.h"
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
  // Characters per minute from a time in seconds: 120 characters in 90 seconds give 120 * 60 / 90
  // = 80. The cast keeps the fraction, and a game time of zero gives a speed of 0 rather than a
  // division by zero.
  _newCharPerMin = game->_gameTime > 0 ? static_cast<float>(game->_totalChar) * 60 / game->_gameTime : 0;
  _newScore = game->_score;
}

void UIGameResult::Init() {
  const GameManager* game = GameManager::Instance();
  if (Text* t = _textLevel.Get()) t->SetText("LEVEL " + TextFormat::Plain(static_cast<std::int64_t>(game ? game->_curLevel : 1)));
  ReadNewValues();

  std::int32_t bestChars = 0, bestScore = 0;
  float bestSpeed = 0;
  // Once the finished game is saved, the user data has already been given its values, so only the
  // held copy can still tell a new best. With neither source the bests stay 0 and any positive
  // figure counts as new.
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
  ShowTrophies(game);
  // Has to follow ShowTrophies: the day's line and the buttons are placed by whether the trophies
  // object is active.
  ShowDaily();

  // Equal to the best is not a new best.
  const std::array<bool, std::tuple_size_v<decltype(_objNewIcon)>> isNew = {bestChars < _newCharCount, bestSpeed < _newCharPerMin,
                                                                            bestScore < _newScore};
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
    // Rounds to tenths of a second: 3.27 becomes 32.7, then 33, then 3.3.
    std::string text = "Misses cost " + TextFormat::Plain(std::round(i_stats.MissTime() * 10) / 10) + " s";
    const std::string slow = i_stats.SlowestLetters(3);
    if (!slow.empty()) {
      text += "   Slowest:";
      for (const char c : slow) text += std::string(" ") + c;
    }
    t->SetText(text);
  }
}

void UIGameResult::ShowTrophies(const GameManager* i_game) {
  const bool any = i_game && !i_game->_listTrophyWon.empty();
  if (GameObject* o = _objTrophies.Get()) o->SetActive(any);
  if (!any) return;
  std::string names;
  for (const std::int32_t i : i_game->_listTrophyWon) {
    // The sign is tested before the cast, which would turn a negative index into a huge one; an
    // index outside the table adds no name.
    if (i < 0 || static_cast<std::size_t>(i) >= Trophies::All().size()) continue;
    names += (names.empty() ? "" : ", ") + std::string(Trophies::All()[static_cast<std::size_t>(i)].name);
  }
  const std::size_t n = i_game->_listTrophyWon.size();
  if (Text* t = _textTrophies.Get())
    t->SetText(TextFormat::Grouped(static_cast<std::int64_t>(n)) + (n == 1 ? " TROPHY: " : " TROPHIES: ") + names);
}

void UIGameResult::ShowDaily() {
  const GameManager* game = GameManager::Instance();
  const bool daily = game && game->IsDailyBoard();
  // The day's board can also be played as practice. Both kinds show the day's line, but only the
  // counted game gets the share button and the second layout.
  const bool counted = daily && game->_curMode == kModeDaily;
  if (GameObject* row = _objDaily.Get()) row->SetActive(daily);
  if (GameObject* share = _objShare.Get()) share->SetActive(counted);
  // Puts the label back after an earlier press left COPIED or NOT COPIED on it.
  if (Text* t = _textShare.Get()) t->SetText("SHARE");
  if (Text* t = _textDaily.Get(); t && daily)
    t->SetText(counted ? "DAILY " + game->DailyDate() + " \u00b7 the day's result"
                       : "PRACTICE \u00b7 the daily of " + game->DailyDate() + " already counts");
  const std::size_t layout = counted ? 1 : 0;
  // The trophies' line takes the place the day's line has otherwise: with both, the day's line
  // and the buttons under it move down by a line.
  const GameObject* trophies = _objTrophies.Get();
  const float drop = daily && trophies && trophies->IsActiveSelf() ? kTrophyLineDrop : 0.0f;
  if (GameObject* row = _objDaily.Get()) row->_localPosition = Vec3{0, -drop, 0};
  // Works from the stored place, not from the current position, so repeated calls don't add up: a
  // button stored at y -200 lands at -244 with the drop, however often Init runs. The label gets
  // the button's size so that it fits both layouts.
  const auto place = [drop](GameObject* i_button, const Place& i_place) {
    if (!i_button) return;
    i_button->_localPosition = i_place.pos + Vec3{0, -drop, 0};
    if (auto* rt = i_button->GetComponent<RectTransform>()) rt->SetSize(i_place.size);
    if (GameObject* label = i_button->FindChild("Label"))
      if (auto* rt = label->GetComponent<RectTransform>()) rt->SetSize(i_place.size);
  };
  place(_objRestart.Get(), _restartPlace[layout]);
  place(_objQuit.Get(), _quitPlace[layout]);
}

std::string UIGameResult::ShareLine(const std::string& i_date, std::int32_t i_score, std::int32_t i_level, float i_accuracy,
                                    float i_charPerMin) {
  const std::string dot = " \u00b7 ";
  std::string line = "Wordfuse daily " + i_date + dot + TextFormat::Grouped(i_score) + " pts" + dot + "Lv." +
                     TextFormat::Plain(static_cast<std::int64_t>(i_level));
  // An accuracy outside 0 to 1, such as the negative one for unknown, drops out together with its
  // dot.
  if (i_accuracy >= 0 && i_accuracy <= 1) line += dot + TextFormat::Whole(i_accuracy * 100) + "%";
  return line + dot + TextFormat::Whole(i_charPerMin) + "/m";
}

void UIGameResult::OnClickShare() {
  SoundUtil::PlayClick();
  const GameManager* game = GameManager::Instance();
  if (!game || !game->IsDailyBoard()) return;
  const std::string line = ShareLine(game->DailyDate(), _newScore, game->_curLevel, game->_typingStats.Accuracy(),
                                     _newCharPerMin);
  const bool copied = Application::SetClipboardText(line);
  if (!copied) Debug::Log("UIGameResult : the share line could not be copied");
  if (Text* t = _textShare.Get()) t->SetText(copied ? "COPIED" : "NOT COPIED");
}

void UIGameResult::StoreFinishedGame() {
  // The order matters: the bests are copied before SaveValue passes on the new figures. Without
  // user data the flag is left as it is and SaveValue stores nothing.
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
  // The bot's show is no game of the player's: it beats no best. Nor does practice, which plays
  // a board already seen (the day's daily again: the same words in the same order). The day's
  // counted daily game is a whole game by the same rules and sets bests like any other.
  if (const GameManager* game = GameManager::Instance(); game && (game->_isDemoGame || game->_curMode == kModePractice)) return;
  // No comparison is made here: the figures are handed over whether or not they beat the bests. A
  // game ended through StoreFinishedGame comes here again from either button, with the same
  // figures.
  user->SetCharCount(_newCharCount);
  user->SetCharPerMin(_newCharPerMin);
  user->SetScore(_newScore);
  user->Save();
}

void UIGameResult::Update() {
  // Turns by frame, not by time: at 60 frames a second this is 24 degrees a second.
  if (GameObject* light = _trLight.Get()) light->_localRotation += kLightStep;
}

void UIGameResult::OnClickRestart() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  SaveValue();
  // The panel is hidden only in RestartGame, so it stays up until the delay is over.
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
