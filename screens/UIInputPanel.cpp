#include "screens/UIInputPanel.h"

#include "core/GameManager.h"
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

void UIInputPanel::OnClickKey(const std::string& i_str) {
  SoundUtil::PlaySFX(SoundID::SFX_KEY_CLICK);
  const GameManager* game = GameManager::Instance();
  if (!game || game->_isGameOver || !game->_isGameStart) return;
  Text* label = _textInput.Get();
  if (!label) return;
  label->SetText(label->GetText() + i_str);
  MoveCursor();
}

void UIInputPanel::OnClickBack() {
  SoundUtil::PlaySFX(SoundID::SFX_KEY_CLICK);
  Text* label = _textInput.Get();
  if (!label || label->GetText().empty()) return;
  std::string text = label->GetText();
  RemoveLastCharacter(text);
  label->SetText(std::move(text));
  MoveCursor();
}

void UIInputPanel::OnClickInput() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  Text* label = _textInput.Get();
  if (GameManager* game = GameManager::Instance()) {
    // The game answers whether a block matched; the panel empties the line either way.
    const std::string word = label ? label->GetText() : std::string();
    (void)game->FindMatchedBlock(word);
  }
  if (!label) return;
  label->SetText("");
  MoveCursor();
}

void UIInputPanel::RestartGame() {
  if (Text* label = _textInput.Get()) label->SetText("");
}

void UIInputPanel::MoveCursor() {
  if (UICursor* cursor = _cursor.Get()) cursor->OnEventInput(_textInput.Get());
}

}  // namespace wf
