#include "screens/KeyboardInput.h"

#include "platform/Input.h"

namespace wf {

void KeyboardInput::Awake() {
  Input::TextTyped().AddFor(this, [this](const std::string& i_text) { OnTextTyped(i_text); });
  Input::KeyPressed().AddFor(this, [this](PlatformEvent::Key i_key) { OnKeyPressed(i_key); });
}

void KeyboardInput::OnTextTyped(const std::string& i_text) {
  // Only the letters of the English alphabet type; digits, signs and other scripts do nothing.
  // Bytes of a multi-byte character are all 0x80 or above, so they never pass as letters.
  for (const char c : i_text) {
    char letter = 0;
    if (c >= 'a' && c <= 'z') letter = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') letter = c;
    else continue;
    UIInputPanel* panel = _panel.Get();
    if (!panel) return;
    panel->OnClickKey(std::string(1, letter));
    if (auto it = _keys.find(letter); it != _keys.end()) Push(it->second);
  }
}

void KeyboardInput::OnKeyPressed(PlatformEvent::Key i_key) {
  UIInputPanel* panel = _panel.Get();
  if (!panel) return;
  switch (i_key) {
    case PlatformEvent::Key::Backspace:
      panel->OnClickBack();
      Push(_keyBack);
      break;
    case PlatformEvent::Key::Enter:
      panel->OnClickInput();
      Push(_keySubmit);
      break;
    default:  // Escape is the back key, handled by the screens
      break;
  }
}

void KeyboardInput::Push(const Ref<PushButton>& i_key) {
  if (PushButton* key = i_key.Get()) key->OnClickPush();
}

}  // namespace wf
