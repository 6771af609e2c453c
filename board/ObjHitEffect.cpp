#include "board/ObjHitEffect.h"

#include <optional>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Scheduler.h"

namespace wf {

void ObjHitEffect::Start() {
  if (_mat.empty()) AllocShader();
  ResetShader();
}

void ObjHitEffect::AllocShader() {
  if (const auto* mesh = gameObject()->GetComponent<MeshRenderer>()) _mat = mesh->_sharedMaterials;
  else if (const auto* skinned = gameObject()->GetComponent<SkinnedMeshRenderer>()) _mat = skinned->_sharedMaterials;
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
      if (auto* mesh = gameObject()->GetComponent<MeshRenderer>()) _mat = mesh->Materials();
      else if (auto* skinned = gameObject()->GetComponent<SkinnedMeshRenderer>()) _mat = skinned->Materials();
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
