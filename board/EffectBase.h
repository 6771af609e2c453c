// One-shot effects: an effect object takes its scale as soon as it is made and removes itself after its
// life time, so whoever creates it keeps no reference. EffectSprite gives an effect its look
// (it grows and fades over the effect's life).
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wf {

// Scales a one-shot effect when it is made and removes it after its life time.
class EffectBase : public Component {
 public:
  Ref<GameObject> _trRoot;
  float _scale = 1;
  float _lifeTimeMax = 2;

  void Awake() override;
  void Start() override;

 private:
  void ApplyScale();
  void Close();
};

}  // namespace wf
