// A holder of one text label that other objects write a message into.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Widgets.h"

namespace wf {

class MessageEffect : public Component {
 public:
  Ref<Text> _textMessage;

  void SetMessage(const std::string& i_message);
};

}  // namespace wf
