#include "board/EffectBase.h"

#include "platform/Scheduler.h"

namespace wf {

// Made during a frame's timed steps, an effect is drawn once before it starts: it shows at its
// scale from the moment it is made.
void EffectBase::Awake() { ApplyScale(); }

void EffectBase::Start() {
  ApplyScale();
  Invoke("Close", _lifeTimeMax, [this] { Close(); });
}

void EffectBase::ApplyScale() {
  if (GameObject* root = _trRoot.Get()) root->_localScale = {_scale, _scale, _scale};
}

void EffectBase::Close() { gameObject()->Destroy(); }

}  // namespace wf
