// The board's start countdown, counted out on screen: 3, 2, 1, then GO! as the first blocks drop in.
#pragma once

#include "platform/Component.h"
#include "platform/Widgets.h"

namespace wf {

class UIStartCountdown : public Component {
 public:
  Ref<Text> _textCountdown;

  void Update() override;
};

}  // namespace wf
