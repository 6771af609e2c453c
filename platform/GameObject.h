// A scene object: a name, shown or hidden, a place in the object tree (parent and children in
// sibling order), a placement (local position, rotation about z, scale) and its components.
// Objects are owned by their parent, or by the engine's scene when they have none; they are
// destroyed only through Destroy, which takes effect at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "Math.h"
#include "Object.h"

namespace wf {

class Engine;

class GameObject final : public Object {
 public:
  // A new empty object, a child of i_parent (placement local to it) or a scene root.
  static GameObject* Create(std::string i_name, GameObject* i_parent = nullptr);
  ~GameObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string i_name) { _name = std::move(i_name); }

  // Shown/hidden. A hidden object hides its subtree; showing it again runs OnEnable.
  bool IsActiveSelf() const { return _active; }
  bool IsActiveInHierarchy() const;
  void SetActive(bool i_active);

  // The tree.
  GameObject* Parent() const { return _parent; }
  std::size_t ChildCount() const { return _children.size(); }
  GameObject* Child(std::size_t i) const { return i < _children.size() ? _children[i].get() : nullptr; }
  GameObject* FindChild(std::string_view i_name) const;       // direct child by name
  GameObject* FindDescendant(std::string_view i_name) const;  // depth first
  // Moves this object under i_parent (none: a scene root), as its last child. With
  // i_worldStays the world placement is kept, otherwise the local one.
  void SetParent(GameObject* i_parent, bool i_worldStays = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int i_index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

  // Placement. Local values are relative to the parent; world values in world units.
  Vec3 _localPosition;
  float _localRotation = 0;  // degrees about z, counter-clockwise
  Vec3 _localScale = Vec3::One();
  Affine LocalMatrix() const { return Affine::Make(_localPosition, _localRotation, _localScale); }
  Affine WorldMatrix() const;
  Vec3 Position() const;
  void SetPosition(Vec3 i_world);
  float Rotation() const;  // world rotation about z, degrees
  void SetRotation(float i_worldDeg);
  Vec3 LossyScale() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... i_args) {
    auto owned = std::make_unique<T>(std::forward<Args>(i_args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool i_includeHidden = false) const {
    if (!i_includeHidden && !IsActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : _children)
      if (auto* t = ch->GetComponentInChildren<T>(i_includeHidden)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& o_out, bool i_includeHidden = false) const {
    if (!i_includeHidden && !IsActiveInHierarchy()) return;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) o_out.push_back(t);
    for (const auto& ch : _children) ch->GetComponentsInChildren<T>(o_out, i_includeHidden);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Marks the object (and its subtree) for destruction at the end of the frame. Until then it
  // still resolves; afterwards every reference to it reads as none.
  void Destroy();
  bool IsDestroying() const { return _destroying; }
  // Survives scene loads (a scene root only, as the run-long objects are).
  void DontDestroyOnLoad();
  bool SurvivesLoad() const { return _dontDestroy; }

  // Roots are drawn by this order first (stable), then in creation order.
  int _sortingOrder = 0;

 private:
  friend class Engine;
  explicit GameObject(std::string i_name);
  void Attach(std::unique_ptr<Component> i_component);
  void NotifyActiveChanged(bool i_nowActive);
  void MarkDestroying();
  std::unique_ptr<GameObject> Detach();  // takes this object out of its owner

  std::string _name;
  bool _active = true;
  bool _destroying = false;
  bool _dontDestroy = false;
  GameObject* _parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
};

// Destroys the object that carries i_component (Unity's Destroy(gameObject)).
void Destroy(GameObject* i_object);

}  // namespace wf
