// A scene object: a name, shown or hidden, a place in the object tree (parent and children in
// sibling order), a placement (local position, rotation about z, scale) and its components.
// Objects are owned by their parent, or by the engine's scene when they have none; they are
// destroyed only through Destroy, which takes effect at the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Component.h"
#include "Math.h"
#include "Object.h"

namespace wf {

class Engine;
class RectTransform;
class Image;
class Text;
class Button;
class ScrollRect;
class Renderer;

// What a component type is to the engine, worked out from the type when the component is
// added. The engine's types may be incomplete here: a type derived from one is complete, and so
// is its base.
namespace component_traits {

template <class T>
constexpr ComponentKind KindOf() {
  constexpr int count = std::is_base_of_v<RectTransform, T> + std::is_base_of_v<Image, T> + std::is_base_of_v<Text, T> +
                        std::is_base_of_v<Button, T> + std::is_base_of_v<ScrollRect, T> + std::is_base_of_v<Renderer, T>;
  static_assert(count <= 1, "a component is at most one of the engine's drawn or hit kinds");
  if constexpr (std::is_base_of_v<RectTransform, T>) return ComponentKind::RectTransform;
  else if constexpr (std::is_base_of_v<Image, T>) return ComponentKind::Image;
  else if constexpr (std::is_base_of_v<Text, T>) return ComponentKind::Text;
  else if constexpr (std::is_base_of_v<Button, T>) return ComponentKind::Button;
  else if constexpr (std::is_base_of_v<ScrollRect, T>) return ComponentKind::ScrollRect;
  else if constexpr (std::is_base_of_v<Renderer, T>) return ComponentKind::Renderer;
  else return ComponentKind::Other;
}

// The type the kind names exactly, so a lookup of it may compare kinds instead of casting.
template <class T>
constexpr bool IsKindType() {
  return std::is_same_v<T, RectTransform> || std::is_same_v<T, Image> || std::is_same_v<T, Text> || std::is_same_v<T, Button> ||
         std::is_same_v<T, ScrollRect> || std::is_same_v<T, Renderer>;
}

// Whether the type has its own Start or Update: the engine runs only those. When it cannot tell
// (the hook is not public, or overloaded), it runs it.
template <class T>
constexpr bool HasOwnStart() {
  if constexpr (requires { &T::Start; }) return !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
  else return true;
}
template <class T>
constexpr bool HasOwnUpdate() {
  if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  else return true;
}

}  // namespace component_traits

// The draw list's own part of every object: what DrawListBuilder reads of it each frame, kept on
// the object so the walk over the shown tree looks neither at the object's scripts nor at its
// hidden children. The builder reads it (the shown children through GameObject::ShownChildren)
// and only the object's own bookkeeping writes it, so what is kept, and when it is made again,
// is decided in one place.
class DrawListCache {
 public:
  // The first of each drawn and hit kind among the object's components, and its pictures then
  // its labels, each in the order added; kept as components are added.
  const Component* rect = nullptr;
  const Component* button = nullptr;
  const Component* scroll = nullptr;
  const Component* renderer = nullptr;
  std::uint32_t pictureCount = 0;       // the pictures come first in drawn
  std::vector<const Component*> drawn;  // pictures, then labels

 private:
  friend class GameObject;
  // The children shown themselves (IsActiveSelf), in sibling order (GameObject::ShownChildren):
  // stale after a child is added, moved, taken away, shown or hidden, made again when next read.
  mutable std::vector<GameObject*> _shownChildren;
  mutable bool _isShownStale = true;
};

class GameObject final : public Object {
 public:
  // A new empty object, a child of i_parent (placement local to it) or a scene root.
  static GameObject* Create(std::string i_name, GameObject* i_parent = nullptr);
  ~GameObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string i_name) { _name = std::move(i_name); }

  // Shown/hidden. A hidden object hides its subtree; showing it again runs OnEnable.
  bool IsActiveSelf() const { return _active; }
  bool IsActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool i_active);

  // The tree.
  GameObject* Parent() const { return _parent; }
  std::size_t ChildCount() const { return _children.size(); }
  GameObject* Child(std::size_t i) const { return i < _children.size() ? _children[i].get() : nullptr; }
  // The children shown themselves (IsActiveSelf), in sibling order, as the draw list's cache
  // keeps them: the draw list walks the shown tree every frame without looking at the hidden
  // objects in it.
  const std::vector<GameObject*>& ShownChildren() const {
    if (_drawListCache._isShownStale) RefreshShownChildren();
    return _drawListCache._shownChildren;
  }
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
    owned->_kind = component_traits::KindOf<T>();
    owned->_hasStart = component_traits::HasOwnStart<T>();
    owned->_hasUpdate = component_traits::HasOwnUpdate<T>();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    if constexpr (component_traits::IsKindType<T>()) {
      constexpr ComponentKind kind = component_traits::KindOf<T>();
      for (const auto& c : _components)
        if (c->Kind() == kind) return static_cast<T*>(c.get());
    } else {
      for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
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
    if constexpr (component_traits::IsKindType<T>()) {
      constexpr ComponentKind kind = component_traits::KindOf<T>();
      for (const auto& c : _components)
        if (c->Kind() == kind) o_out.push_back(static_cast<T*>(c.get()));
    } else {
      for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) o_out.push_back(t);
    }
    for (const auto& ch : _children) ch->GetComponentsInChildren<T>(o_out, i_includeHidden);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // Whether a component of this kind is on the object, without looking at the components (the
  // draw list asks it of every shown object each frame).
  bool HasKind(ComponentKind i_kind) const { return (_kinds >> static_cast<unsigned>(i_kind)) & 1u; }
  // The draw list's own part of the object (see DrawListCache), for DrawListBuilder alone.
  const DrawListCache& ForDrawList() const { return _drawListCache; }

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
  // Brings the kept shown-in-hierarchy flags of this subtree up to date with its parent.
  void RefreshActiveInHierarchy();
  void MarkDestroying();
  std::unique_ptr<GameObject> Detach();  // takes this object out of its owner

  void ChildrenChanged() { _drawListCache._isShownStale = true; }
  void RefreshShownChildren() const;

  // What the draw list reads of every shown object each frame comes first, together: its flags,
  // its parent, its kinds and the draw list's cache (after the placement above).
  bool _active = true;
  // Kept, not walked up to the root on every question: the frame asks it of every component.
  bool _activeInHierarchy = true;
  bool _destroying = false;
  bool _dontDestroy = false;
  std::uint32_t _kinds = 0;  // a bit for each kind of component on it
  GameObject* _parent = nullptr;
  DrawListCache _drawListCache;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  std::string _name;
};

// Destroys the object that carries i_component (Unity's Destroy(gameObject)).
void Destroy(GameObject* i_object);

}  // namespace wf
