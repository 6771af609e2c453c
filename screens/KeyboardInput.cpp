#include "screens/KeyboardInput.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Widgets.h"

namespace wf {

void KeyboardInput::Awake() {
  Input::TextTyped().AddFor(this, [this](const std::string& i_text) { OnTextTyped(i_text); });
  Input::KeyPressed().AddFor(this, [this](KeyCode i_key) { OnKeyPressed(i_key); });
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
    const auto it = _keys.find(letter);
    if (it == _keys.end() || !IsReachable(it->second)) continue;
    panel->OnClickKey(std::string(1, letter), InputSource::Keyboard);
    Push(it->second);
  }
}

void KeyboardInput::OnKeyPressed(KeyCode i_key) {
  UIInputPanel* panel = _panel.Get();
  if (!panel) return;
  switch (i_key) {
    case KeyCode::Backspace:
      if (!IsReachable(_keyBack)) break;
      panel->OnClickBack(InputSource::Keyboard);
      Push(_keyBack);
      break;
    case KeyCode::Enter:
      if (!IsReachable(_keySubmit)) break;
      panel->OnClickInput(InputSource::Keyboard);
      Push(_keySubmit);
      break;
    default:  // Escape is the back key, handled by the screens
      break;
  }
}

bool KeyboardInput::IsReachable(const Ref<PushButton>& i_key) {
  const PushButton* push = i_key.Get();
  if (!push) return false;
  GameObject* o = push->gameObject();
  const auto* button = o->GetComponent<Button>();
  const auto* rt = o->GetComponent<RectTransform>();
  if (!button || !rt) return false;
  return Input::ButtonAt(rt->CanvasCentre()) == button;
}

void KeyboardInput::Push(const Ref<PushButton>& i_key) {
  PushButton* key = i_key.Get();
  if (!key) return;
  if (PushButton* before = _pushedLast.Get(); before && before != key) before->ReserButton();
  key->OnClickPush();
  _pushedLast = i_key;
}

}  // namespace wf
