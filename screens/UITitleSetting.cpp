#include "screens/UITitleSetting.h"

#include <algorithm>
#include <cmath>

#include "core/InitManager.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "save/SettingData.h"
#include "sound/SoundManager.h"
#include "sound/SoundUtil.h"

namespace wf {

// Runs the first time the panel is shown; later showings keep what the sliders hold.
void UITitleSetting::Start() {
  if (SoundManager* sound = SoundManager::Instance()) {
    // A value the slider already holds raises nothing: the icons built for full volume stay.
    if (Slider* s = _sliderVolume[0].Get()) s->SetValue(sound->_volumeBGM);
    if (Slider* s = _sliderVolume[1].Get()) s->SetValue(sound->_volumeSFX);
  }
  if (Text* t = _textVersion.Get()) t->SetText(Application::Version());
  ShowRowFocus();
  ShowChainMarks();
}

void UITitleSetting::OnClickChainMarks() {
  SoundUtil::PlayClick();
  if (SettingData* settings = InitManager::GetSettingData()) settings->SetChainMarks(!settings->ChainMarks());
  ShowChainMarks();
}

void UITitleSetting::ShowChainMarks() {
  const SettingData* settings = InitManager::GetSettingData();
  const bool on = !settings || settings->ChainMarks();
  if (Text* t = _textChainMarks.Get()) t->SetText(on ? "CHAIN MARKS: ON" : "CHAIN MARKS: OFF");
}

// The sliders answer the keyboard too: Up, Down and Tab reach a volume row, Left and Right move
// its slider.
void UITitleSetting::Update() {
  const int row = FocusedRow();
  for (KeyCode key : Input::KeysThisFrame()) {
    switch (key) {
      case KeyCode::Left:
      case KeyCode::Right:
        if (row < 0) break;
        if (Slider* s = _sliderVolume[static_cast<std::size_t>(row)].Get()) {
          const float step = key == KeyCode::Left ? -kKeyStep : kKeyStep;
          // Tenths stay tenths: repeated steps must land on 0 and 1 exactly, not a hair off.
          s->SetValue(std::clamp(std::round((s->Value() + step) * 10) / 10, s->_minValue, s->_maxValue));
        }
        break;
      default: break;
    }
  }
  ShowRowFocus();
}

void UITitleSetting::OnSliderChangeBGM(Slider* i_slider) {
  if (!i_slider) return;
  const float value = i_slider->Value();
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->_volumeBGM = value;
    sound->ResetVolume();
  }
  if (SettingData* settings = InitManager::GetSettingData()) settings->SetVolumeBGM(value);
  if (Image* icon = _imageIcon[0].Get()) icon->SetSprite(value > 0 ? _sprBGM[0] : _sprBGM[1]);
}

void UITitleSetting::OnSliderChangeSFX(Slider* i_slider) {
  if (!i_slider) return;
  const float value = i_slider->Value();
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->_volumeSFX = value;
    sound->ResetVolume();
  }
  if (SettingData* settings = InitManager::GetSettingData()) settings->SetVolumeSFX(value);
  if (Image* icon = _imageIcon[1].Get()) icon->SetSprite(value > 0 ? _sprSFX[0] : _sprSFX[1]);
}

void UITitleSetting::OnClickClose() {
  SoundUtil::PlayClick();
  // Writes only when a volume or the switch changed since the last save.
  if (SettingData* settings = InitManager::GetSettingData()) settings->Save();
  Invoke("ClosePanel", kCloseDelay, [this] { ClosePanel(); });
}

// No sound and no question asked: the bests go at once, the records list stays.
void UITitleSetting::OnClickResetRecord() {
  UserData* user = InitManager::GetUserData();
  if (!user) return;
  user->_charCount = 0;
  user->_charPerMin = 0;
  user->_score = 0;
  user->SetDirty();
  user->Save();
}

void UITitleSetting::ClosePanel() { gameObject()->SetActive(false); }

int UITitleSetting::FocusedRow() const {
  const Button* focused = Input::FocusedButton();
  for (std::size_t i = 0; i < _buttonRow.size(); ++i)
    if (focused && _buttonRow[i].Get() == focused) return static_cast<int>(i);
  return -1;
}

void UITitleSetting::ShowRowFocus() {
  const int row = FocusedRow();
  for (std::size_t i = 0; i < _objRowFocus.size(); ++i)
    if (GameObject* mark = _objRowFocus[i].Get()) {
      const bool shown = static_cast<int>(i) == row;
      if (mark->IsActiveSelf() != shown) mark->SetActive(shown);
    }
}

}  // namespace wf
