// The message line of the game screen: one short word ("GameStart", "Shuffle", "TimeOver") that shows for two seconds.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Widgets.h"

namespace wf {

class UIGameMessage : public Component {
 public:
  Ref<Text> _textMessage;

  // Replaces the text and shows the line for two seconds from now.
  void SetMessage(const std::string& i_msg);
  void Update() override;

 private:
  float _lifeTime = 0;  // seconds left before the line hides
};

}  // namespace wf
