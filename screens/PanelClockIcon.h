// The clock icon beside the time: it shakes, harder and harder, through the last ten seconds of a game.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wf {

class PanelClockIcon : public Component {
 public:
  Ref<GameObject> _trClockIcon;  // shaken about its parent's origin

  void Update() override;
};

}  // namespace wf
