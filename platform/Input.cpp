#include "Input.h"

#include "Engine.h"

namespace wf {

bool Input::BackKeyDown() { return Engine::Get()._backKeyDown; }
const std::string& Input::TextThisFrame() { return Engine::Get()._textThisFrame; }
const std::vector<PlatformEvent::Key>& Input::KeysThisFrame() { return Engine::Get()._keysThisFrame; }
float Input::WheelThisFrame() { return Engine::Get()._wheelThisFrame; }
bool Input::PointerHeld() { return Engine::Get()._pointerHeld; }
Vec2 Input::PointerPosition() { return Engine::Get()._pointerPos; }
Event<const std::string&>& Input::TextTyped() { return Engine::Get()._textTyped; }
Event<PlatformEvent::Key>& Input::KeyPressed() { return Engine::Get()._keyPressed; }
Button* Input::ButtonAt(Vec2 i_canvas) { return Engine::Exists() ? Engine::Get().ButtonAt(i_canvas) : nullptr; }
Button* Input::FocusedButton() { return Engine::Exists() ? Engine::Get().FocusedButton() : nullptr; }
bool Input::FocusOn(Button* i_button) {
  return Engine::Exists() && Engine::Get().Focus().FocusOn(i_button, Engine::Get().Roots());
}

}  // namespace wf
