#include "screens/ScaleAnimation.h"

#include "platform/Time.h"

namespace wf {

namespace {
constexpr float kPulseScale = 1.4f;
constexpr float kRestScale = 1;
}  // namespace

void ScaleAnimation::Activate() {
  _curScale = kPulseScale;
  _scaleSpeed = kRestScale - kPulseScale;  // a fall of 0.4 per second: back at rest one second later
}

void ScaleAnimation::Update() {
  if (_scaleSpeed == 0) return;
  _curScale += _scaleSpeed * Time::deltaTime();
  // The pulse ends at the resting size: once the fall reaches 1 the scale stays at 1 and the
  // animation goes idle, instead of shrinking the target past its own size.
  if (_scaleSpeed < 0 && _curScale <= kRestScale) {
    _curScale = kRestScale;
    _scaleSpeed = 0;
  }
  if (GameObject* target = _trTarget.Get()) target->_localScale = {_curScale, _curScale, _curScale};
}

}  // namespace wf
