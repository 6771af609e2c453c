// The look of a one-shot effect's picture over the effect's life.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Widgets.h"

namespace wf {

// Grows an effect picture from _scaleFrom to _scaleTo and fades it out over _life seconds.
class EffectSprite : public Component {
 public:
  Ref<Image> _image;
  float _life = 0.5f;
  float _scaleFrom = 0.6f;
  float _scaleTo = 1.4f;
  float _spin = 0;  // degrees per second

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void TakeLook();
  void Apply();
  bool _isLookTaken = false;
  float _age = 0;
  float _alpha = 1;
};

}  // namespace wf
