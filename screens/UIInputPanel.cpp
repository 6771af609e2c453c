#include "screens/UIInputPanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/GameManager.h"
#include "platform/Time.h"
#include "sound/SoundUtil.h"

namespace wf {

namespace {

// Drops the last whole UTF-8 character. The keys only deliver ASCII letters, so this takes
// off exactly the one character the player typed last; on other text it still never leaves
// half a character behind.
void RemoveLastCharacter(std::string& io_text) {
  if (io_text.empty()) return;
  std::size_t n = io_text.size() - 1;
  while (n > 0 && (static_cast<unsigned char>(io_text[n]) & 0xC0) == 0x80) --n;
  io_text.erase(n);
}

}  // namespace

void UIInputPanel::OnClickKey(const std::string& i_str, InputSource i_source) {
  SoundUtil::PlaySFX(SoundID::SFX_KEY_CLICK);
  GameManager* game = GameManager::Instance();
  if (!game || game->_isGameOver || !game->_isGameStart) return;
  const ReplayInput input = i_source == InputSource::Keyboard ? ReplayInput::LetterKeyboard : ReplayInput::Letter;
  for (const char c : i_str) game->RecordInput(input, c);
  Text* label = _textInput.Get();
  if (!label) return;
  EndMiss();  // the next word starts at once
  const bool startsWord = label->GetText().empty();
  label->SetText(label->GetText() + i_str);
  for (const char c : i_str) game->_typingStats.OnLetter(c, i_source, Time::time(), startsWord);
  MoveCursor();
}

void UIInputPanel::OnClickBack(InputSource i_source) {
  SoundUtil::PlaySFX(SoundID::SFX_KEY_CLICK);
  if (GameManager* game = GameManager::Instance())
    game->RecordInput(i_source == InputSource::Keyboard ? ReplayInput::BackKeyboard : ReplayInput::Back);
  if (_isMissShown) {  // the line holds nothing typed: back only takes the miss away
    EndMiss();
    return;
  }
  Text* label = _textInput.Get();
  if (!label || label->GetText().empty()) return;
  std::string text = label->GetText();
  RemoveLastCharacter(text);
  if (GameManager* game = GameManager::Instance(); game && game->_isGameStart && !game->_isGameOver)
    game->_typingStats.OnBackspace(i_source, Time::time(), text.empty());
  label->SetText(std::move(text));
  MoveCursor();
}

void UIInputPanel::OnClickInput(InputSource i_source) {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  if (GameManager* game = GameManager::Instance())
    game->RecordInput(i_source == InputSource::Keyboard ? ReplayInput::EnterKeyboard : ReplayInput::Enter);
  Text* label = _textInput.Get();
  const std::string word = TypedLine();
  EndMiss();
  bool missed = false;
  if (GameManager* game = GameManager::Instance()) {
    // The game answers whether a block matched; the panel empties the line either way.
    const bool taking = game->IsTakingWords();
    const bool matched = game->FindMatchedBlock(word);
    if (taking) {
      game->_typingStats.OnSubmit(word.size(), matched, i_source, Time::time());
      missed = !matched && !word.empty();
      if (missed) {
        const auto [nearest, letter] = game->MissOf(word);
        game->_typingStats.OnMiss(nearest, letter);
      }
    }
  }
  if (!label) return;
  label->SetText("");
  MoveCursor();
  if (missed) Miss(word);
}

std::string UIInputPanel::TypedLine() const {
  const Text* label = _textInput.Get();
  return label && !_isMissShown ? label->GetText() : std::string();
}

// A missed word stays on the line, red and struck through, while the bar shakes; the cursor
// hides, as nothing is being typed.
void UIInputPanel::Miss(const std::string& i_word) {
  SoundUtil::PlaySFX(SoundID::SFX_MISS);
  if (GameObject* bar = _trShake.Get()) {
    if (_shakeLeft <= 0) _shakeHome = bar->_localPosition;
  }
  _shakeLeft = _shakeTime;
  Text* label = _textInput.Get();
  if (!label) return;
  _isMissShown = true;
  label->SetText(i_word);
  label->_color = _colorMiss;
  if (GameObject* strike = _objMissStrike.Get()) {
    const auto* field = label->gameObject()->GetComponent<RectTransform>();
    if (auto* rt = strike->GetComponent<RectTransform>(); rt && field)
      rt->_size.x = std::min(label->PreferredWidth(), field->_size.x) + 12;
    strike->SetActive(true);
  }
  if (UICursor* cursor = _cursor.Get())
    if (GameObject* o = cursor->_trRoot.Get()) o->SetActive(false);
}

void UIInputPanel::EndMiss() {
  if (!_isMissShown) return;
  _isMissShown = false;
  _shakeLeft = 0;
  if (GameObject* bar = _trShake.Get()) bar->_localPosition = _shakeHome;
  if (GameObject* strike = _objMissStrike.Get()) strike->SetActive(false);
  if (UICursor* cursor = _cursor.Get())
    if (GameObject* o = cursor->_trRoot.Get()) o->SetActive(true);
  if (Text* label = _textInput.Get()) label->SetText("");
  MoveCursor();
}

// The shake is a fixed, fading wobble, so it draws nothing from the game's random numbers.
void UIInputPanel::Update() {
  if (_shakeLeft <= 0) return;
  GameObject* bar = _trShake.Get();
  _shakeLeft = std::max(0.0f, _shakeLeft - Time::deltaTime());
  if (_shakeLeft <= 0) {
    EndMiss();
    if (bar) bar->_localPosition = _shakeHome;
    return;
  }
  if (!bar) return;
  const float t = _shakeTime > 0 ? 1 - _shakeLeft / _shakeTime : 1;
  const float offset = _shakeLeft > 0 ? _shakeWidth * (1 - t) * std::sin(t * 6 * std::numbers::pi_v<float>) : 0;
  bar->_localPosition = {_shakeHome.x + offset, _shakeHome.y, _shakeHome.z};
}

void UIInputPanel::RestartGame() {
  EndMiss();
  if (Text* label = _textInput.Get()) label->SetText("");
}

void UIInputPanel::MoveCursor() {
  if (UICursor* cursor = _cursor.Get()) cursor->OnEventInput(_textInput.Get());
}

}  // namespace wf
