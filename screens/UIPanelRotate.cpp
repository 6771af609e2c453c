#include "screens/UIPanelRotate.h"

#include "platform/Time.h"

namespace wf {

void UIPanelRotate::Awake() { Restart(); }

void UIPanelRotate::OnEnable() { Restart(); }

void UIPanelRotate::Restart() {
  if (GameObject* root = _trRoot.Get()) root->_localScale = {0, 0, 0};
  _curScaleDelay = _scaleDelay;
}

void UIPanelRotate::Update() {
  GameObject* root = _trRoot.Get();
  if (!root) return;
  const float dt = Time::deltaTime();
  root->_localRotation += _rot * dt;
  _curScaleDelay -= dt;
  if (_curScaleDelay > 0) return;
  // A fixed fraction of the remaining gap per frame: the growth eases out.
  Vec3& s = root->_localScale;
  s = s + (Vec3::One() - s) * _scaleRate;
}

}  // namespace wf
