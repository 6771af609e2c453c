#include "screens/UIGameMenuBar.h"

#include <utility>

#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "screens/TextFormat.h"
#include "sound/SoundUtil.h"

namespace wf {

namespace {
constexpr float kCountUpRate = 0.1f;     // share of the score gap closed per frame
constexpr float kGaugeEaseRate = 0.1f;   // share of the gauge gap closed per frame
constexpr float kLateLevelCheck = 0.5f;  // a resumed board sets its level after the bar is made
}  // namespace

void UIGameMenuBar::Awake() {
  if (GameManager* game = GameManager::Instance())
    game->_delGamePause.AddFor(this, [this](bool i_pause) { OnGamePaused(i_pause); });
  OnDelegateLevelUp();
  Invoke("ResetLevelSlider", kLateLevelCheck, [this] { ResetLevelSlider(); });
  // The bests come with the start-up; whichever scene opens first runs it, later calls find it done.
  InitManager::Init();
  ReadBestScore();
  _curScore = 0;
  if (Text* t = _textScore.Get()) t->SetText("0" + _bestScore);
}

void UIGameMenuBar::ReadBestScore() {
  const GameManager* game = GameManager::Instance();
  _shownPractice = game && game->IsPractice() ? game->PracticeLettersNow() : std::string();
  if (Text* t = _textBestCaption.Get()) t->SetText(_shownPractice.empty() ? "BEST" : "KEYS");
  if (!_shownPractice.empty()) {
    _bestScore = "\n<size=30>" + _shownPractice + "</size>";
    return;
  }
  const UserData* user = InitManager::GetUserData();
  _bestScore = "\n<size=38>" + TextFormat::Grouped(user ? user->Score() : 0) + "</size>";
}

void UIGameMenuBar::Update() {
  if (Input::BackKeyDown()) OnClickMenu();
  const GameManager* game = GameManager::Instance();
  if (!game) return;

  // A resumed board sets its level after the bar was made: the label follows at once.
  if (game->_curLevel != _shownLevel) OnDelegateLevelUp();
  // The game's mode is set when it starts, after the bar was made.
  if ((game->IsPractice() ? game->PracticeLettersNow() : std::string()) != _shownPractice) {
    ReadBestScore();
    if (Text* t = _textScore.Get()) t->SetText(TextFormat::Grouped(_curScore) + _bestScore);
  }

  if (_curScore != game->_score) {
    std::int32_t step = static_cast<std::int32_t>(static_cast<float>(game->_score - _curScore) * kCountUpRate);
    if (step < 2) step = 1;
    _curScore += step;
    if (Text* t = _textScore.Get()) t->SetText(TextFormat::Grouped(_curScore) + _bestScore);
    if (Slider* s = _sliderLevel.Get()) s->SetValue(static_cast<float>(_curScore));
  }

  if (game->_gameTimeMax > 0) {
    const float remain = game->_gameTimeMax - game->_gameTime;
    if (Slider* s = _sliderTime.Get()) s->SetValue(1 - game->_gameTime / game->_gameTimeMax);
    if (Text* t = _textTime.Get()) {
      const int minutes = static_cast<int>(remain / 60);
      const int seconds = static_cast<int>(remain) % 60;
      const std::int64_t clock = static_cast<std::int64_t>(minutes) * 60 + seconds;
      if (clock != _shownClock) {
        _shownClock = clock;
        t->SetText(TextFormat::Plain(static_cast<std::int64_t>(minutes)) + " : " + TextFormat::TwoDigit(seconds));
      }
    }
  }

  _itemGaugeRate += (game->ItemGaugeRate() - _itemGaugeRate) * kGaugeEaseRate;
  if (Image* gauge = _imageItemGauge.Get()) gauge->SetFillAmount(_itemGaugeRate);

  const float speed = game->_gameTime > 0 ? static_cast<float>(game->_totalChar) * 60 / game->_gameTime : 0;
  if (Text* t = _textSpeed.Get()) {
    std::string shown = TextFormat::Whole(speed);
    if (shown != _shownSpeed) {
      t->SetText(shown + "<size=28>/m</size>");
      _shownSpeed = std::move(shown);
    }
  }
}

void UIGameMenuBar::OnClickMenu() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  if (GameManager* game = GameManager::Instance()) {
    game->RecordInput(ReplayInput::Menu);
    game->PauseGame(true);
  }
}

void UIGameMenuBar::OnClickTest() {
  const GameManager* game = GameManager::Instance();
  if (game && game->_prefEffect[0]) Instantiate(game->_prefEffect[0], Vec3{0, 0, 0});
}

void UIGameMenuBar::RestartGame() {
  _curScore = 0;
  _itemGaugeRate = 0;
  // The game just ended stored its bests at its game over: the new game is played against them.
  ReadBestScore();
  if (Text* t = _textScore.Get()) t->SetText("0" + _bestScore);
  if (Image* gauge = _imageItemGauge.Get()) gauge->SetFillAmount(0);
  OnDelegateLevelUp();
}

void UIGameMenuBar::OnDelegateLevelUp() {
  const GameManager* game = GameManager::Instance();
  _shownLevel = game ? game->_curLevel : 1;
  if (Text* t = _textLevel.Get()) t->SetText("Lv." + TextFormat::Plain(static_cast<std::int64_t>(_shownLevel)));
  ResetLevelSlider();
}

void UIGameMenuBar::ResetLevelSlider() {
  const GameManager* game = GameManager::Instance();
  Slider* s = _sliderLevel.Get();
  if (!game || !s) return;
  s->_minValue = static_cast<float>(game->_beforeTotalScore);
  s->_maxValue = static_cast<float>(game->CurTotalScore());
  s->SetValue(static_cast<float>(_curScore));  // the handle follows the new range
}

// The menu's visibility follows the pause event and not the button, so OnClickMenu only has to
// pause the game.
void UIGameMenuBar::OnGamePaused(bool i_isPause) {
  if (GameObject* menu = _objPanelMenu.Get()) menu->SetActive(i_isPause);
}

}  // namespace wf
