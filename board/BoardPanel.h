// The board's rectangle in the game screen's layout.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Widgets.h"

namespace wf {

// Fits the board rectangle to its layout guide before the first frame.
class BoardPanel : public Component {
 public:
  Ref<RectTransform> _rtBoard;
  Ref<RectTransform> _rtBoardGuide;
  void Start() override;
};

}  // namespace wf
