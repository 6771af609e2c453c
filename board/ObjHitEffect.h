// A hit shown on a model: its pictures drawn with another shader for a moment.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Material.h"

namespace wf {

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
