// One-shot effects: an effect object takes its scale as soon as it is made and removes itself after its
// life time, so whoever creates it keeps no reference. EffectSprite gives an effect its look
// (it grows and fades over the effect's life).
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Widgets.h"

namespace wf {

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

// Flashes a model by swapping its materials' shader for a moment.
class ObjHitEffect : public Component {
 public:
  Shader _shader;
  std::vector<MaterialRef> _mat;

  void Start() override;
  void Hit(const Shader& i_shaderHit, float i_delay = 0.1f);
  void ResetShader();
  void AllocShader();
};

}  // namespace wf
