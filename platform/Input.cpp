/*
 * Forwards the static Input calls to the running engine and gathers what arrives during a frame.
 * BeginFrame empties the per-frame values, then AddText and AddKey fill them and raise their
 * events at once.
 */
#include "Input.h"

#include "Engine.h"

namespace wf {

// The calls from here to KeyPressed do not ask Engine::Exists first, so use them only while an
// engine runs.
bool Input::BackKeyDown() { return Engine::Get().GetInput().BackKeyDown(); }
const std::string& Input::TextThisFrame() { return Engine::Get().GetInput().TextThisFrame(); }
const std::vector<KeyCode>& Input::KeysThisFrame() { return Engine::Get().GetInput().KeysThisFrame(); }
float Input::WheelThisFrame() { return Engine::Get().GetInput().WheelThisFrame(); }
bool Input::PointerHeld() { return Engine::Get().GetInput().PointerHeld(); }
Vec2 Input::PointerPosition() { return Engine::Get().GetInput().PointerPosition(); }
Event<const std::string&>& Input::TextTyped() { return Engine::Get().GetInput().TextTyped(); }
Event<KeyCode>& Input::KeyPressed() { return Engine::Get().GetInput().KeyPressed(); }
Button* Input::ButtonAt(Vec2 i_canvas) { return Engine::Exists() ? Engine::Get().ButtonAt(i_canvas) : nullptr; }
Button* Input::FocusedButton() { return Engine::Exists() ? Engine::Get().FocusedButton() : nullptr; }
bool Input::FocusOn(Button* i_button) {
  return Engine::Exists() && Engine::Get().Focus().FocusOn(i_button, Engine::Get().Roots());
}

void InputState::BeginFrame() {
  _backKeyDown = false;
  _wheelThisFrame = 0;
  _textThisFrame.clear();
  _keysThisFrame.clear();
}

// Stored before raising, so a handler already finds its text in TextThisFrame: after "a" then "b"
// it reads "ab", though it was passed "b".
void InputState::AddText(const std::string& i_text) {
  _textThisFrame += i_text;
  _textTyped.Raise(i_text);
}

void InputState::AddKey(KeyCode i_key) {
  _keysThisFrame.push_back(i_key);
  if (i_key == KeyCode::Escape) _backKeyDown = true;
  _keyPressed.Raise(i_key);
}

}  // namespace wf
