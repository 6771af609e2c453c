// The tutorial panel that opens at the start of every game; closing it starts the play.
#pragma once

#include "platform/Component.h"

namespace wf {

class UIPanelTutorial : public Component {
 public:
  void OnClickClose();

 private:
  void ClosePanel();
};

}  // namespace wf
