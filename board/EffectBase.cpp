#include "board/EffectBase.h"

#include <algorithm>

#include "platform/Scheduler.h"
#include "platform/Time.h"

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

// An effect made during a frame's timed steps (a block's delayed clearing) is drawn in that
// frame, before it starts: its picture must already show its first look then. Built as it is,
// the picture is sized in canvas units inside a world-space effect, a hundred times too big,
// and would cover the whole screen with its middle for one frame.
void EffectSprite::Awake() { TakeLook(); }

void EffectSprite::Start() {
  TakeLook();
  Apply();
}

void EffectSprite::TakeLook() {
  if (_isLookTaken) return;
  Image* img = _image.Get();
  if (!img) return;  // wired after it was made: the look is taken when it starts
  _isLookTaken = true;
  _alpha = img->_color.a;
  _age = 0;
  Apply();
}

void EffectSprite::Update() {
  _age += Time::deltaTime();
  if (GameObject* o = _image ? _image->gameObject() : nullptr) o->_localRotation += _spin * Time::deltaTime();
  Apply();
}

void EffectSprite::Apply() {
  Image* img = _image.Get();
  if (!img) return;
  const float t = _life > 0 ? std::clamp(_age / _life, 0.0f, 1.0f) : 1.0f;
  const float s = _scaleFrom + (_scaleTo - _scaleFrom) * (1 - (1 - t) * (1 - t));
  GameObject* o = img->gameObject();
  o->_localScale = {s * 0.01f, s * 0.01f, 1};  // the picture is sized in canvas units
  img->_color.a = _alpha * (1 - t);
}

void ObjHitEffect::Start() {
  if (_mat.empty()) AllocShader();
  ResetShader();
}

void ObjHitEffect::AllocShader() {
  if (const auto* mesh = gameObject()->GetComponent<MeshRenderer>())
    _mat = mesh->_sharedMaterials;
  else if (const auto* skinned = gameObject()->GetComponent<SkinnedMeshRenderer>())
    _mat = skinned->_sharedMaterials;
  if (!_shader) _shader = !_mat.empty() && _mat[0] ? _mat[0]->_shader : Shader{};
}

void ObjHitEffect::ResetShader() {
  for (const auto& m : _mat)
    if (m) m->_shader = _shader;
}

void ObjHitEffect::Hit(const Shader& i_shaderHit, float i_delay) {
  Sequence seq;
  seq.Call([this] {
    if (_mat.empty()) {
      if (auto* mesh = gameObject()->GetComponent<MeshRenderer>())
        _mat = mesh->Materials();
      else if (auto* skinned = gameObject()->GetComponent<SkinnedMeshRenderer>())
        _mat = skinned->Materials();
      // A hit before the model's first frame: remember its normal look now, before the swap,
      // or the restore would have nothing to bring back.
      if (!_shader && !_mat.empty() && _mat[0]) _shader = _mat[0]->_shader;
    }
  });
  // With no model the hit ends here; otherwise swap, wait, restore.
  seq.Loop([this, i_shaderHit, i_delay, swapped = false]() mutable -> std::optional<float> {
    if (_mat.empty() || swapped) {
      if (swapped) ResetShader();
      return std::nullopt;
    }
    for (const auto& m : _mat)
      if (m) m->_shader = i_shaderHit;
    swapped = true;
    return i_delay;
  });
  StartSequence(std::move(seq));
}

}  // namespace wf
