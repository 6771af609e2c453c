/*
 * Clones each shared material once, on the first call; null entries stay null.
 */
#include "Material.h"

namespace wf {

std::vector<MaterialRef>& Renderer::Materials() {
  if (!_ownMade) {
    _ownMade = true;
    for (const auto& m : _sharedMaterials) _own.push_back(m ? std::make_shared<Material>(*m) : nullptr);
  }
  return _own;
}

}  // namespace wf
