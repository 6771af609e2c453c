// A scale pulse: the target jumps to 1.4 times its size and shrinks back to its resting size in one second.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wf {

class ScaleAnimation : public Component {
 public:
  Ref<GameObject> _trTarget;
  float _curScale = 1;
  float _scaleSpeed = 0;  // change of scale per second; 0 while idle

  void Activate();
  void Update() override;
};

}  // namespace wf
