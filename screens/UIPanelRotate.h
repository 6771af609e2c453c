// A panel that spins steadily and, each time it is shown, grows in from nothing after a short delay.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wf {

class UIPanelRotate : public Component {
 public:
  Ref<GameObject> _trRoot;
  float _rot = 0;           // degrees per second, negative clockwise
  float _scaleDelay = 0;    // seconds before the growing starts
  float _scaleRate = 0.1f;  // fraction of the gap to full size closed per frame

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Restart();
  float _curScaleDelay = 0;
};

}  // namespace wf
