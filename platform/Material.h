// Materials and shaders of a rendered model, as small as the game needs them: a shader is a
// named draw mode ("Flash" draws the model's pictures brightened for a hit), a material holds
// a shader, and a renderer lists the materials its object's pictures are drawn with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Component.h"

namespace wf {

struct Shader {
  std::string _name;
  static Shader Find(std::string i_name) { return Shader{std::move(i_name)}; }
  bool IsFlash() const { return _name == "Flash"; }
  bool operator==(const Shader&) const = default;
  explicit operator bool() const { return !_name.empty(); }
};

class Material {
 public:
  Shader _shader;
  explicit Material(Shader i_shader = Shader::Find("Normal")) : _shader(std::move(i_shader)) {}
};

using MaterialRef = std::shared_ptr<Material>;

// The pictures (images) on a renderer's object are drawn with its first material's shader.
class Renderer : public Component {
 public:
  std::vector<MaterialRef> _sharedMaterials;  // may be shared with other objects
  // This object's own copies, made on first use (a change then touches this object only).
  std::vector<MaterialRef>& Materials();
  // The materials drawing uses now: the own copies once made, else the shared ones.
  const std::vector<MaterialRef>& ActiveMaterials() const { return _ownMade ? _own : _sharedMaterials; }

 private:
  std::vector<MaterialRef> _own;
  bool _ownMade = false;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

}  // namespace wf
