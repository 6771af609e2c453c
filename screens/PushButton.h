// The pressed look of an on-screen key: a press pushes the key's face down and to the right,
// and it springs back a moment later.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wf {

class PushButton : public Component {
 public:
  Ref<GameObject> _trBack;  // the moving face; at rest on its parent's origin

  // Pushes the face in and schedules its return. Every press schedules its own return, so a
  // quick second press does not keep the face down longer.
  void OnClickPush();
  void ReserButton();

  static constexpr float kPushTime = 0.2f;  // seconds the face stays pushed
};

}  // namespace wf
