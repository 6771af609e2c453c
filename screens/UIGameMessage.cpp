/*
 * Setting a message restarts its countdown and activates the object; Update runs the countdown and
 * switches the object off at zero.
 */
#include "screens/UIGameMessage.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace wf {

namespace {
constexpr float kMessageLife = 2;
}  // namespace

void UIGameMessage::SetMessage(const std::string& i_msg) {
  if (Text* text = _textMessage.Get()) text->SetText(i_msg);
  _lifeTime = kMessageLife;
  gameObject()->SetActive(true);
}

void UIGameMessage::Update() {
  _lifeTime -= Time::deltaTime();
  if (_lifeTime <= 0) gameObject()->SetActive(false);
}

}  // namespace wf
