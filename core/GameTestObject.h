// Marks an object placed in a scene only for trying things out: it removes itself as soon as
// it is created, so it never takes part in play.
#pragma once

#include "platform/GameObject.h"

namespace wf {

class GameTestObject : public Component {
 public:
  void Awake() override { gameObject()->Destroy(); }
};

}  // namespace wf
