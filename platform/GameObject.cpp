/*
 * Keeps the object tree: each parent owns its children and components, while the engine owns the
 * roots and takes part whenever an object gains or loses root status. Changes to the tree or to an
 * active flag first bring the stored hierarchy flags up to date and only then send OnEnable or
 * OnDisable, so handlers see a consistent tree. World placement is computed on demand by
 * multiplying local matrices up the parents. Attaching components also fills the cache the draw
 * list reads, and destruction here only marks objects and queues them with the engine.
 */
#include "GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Engine.h"
#include "Log.h"

namespace wf {

GameObject::GameObject(std::string i_name) : _name(std::move(i_name)) {}

GameObject::~GameObject() {
  // Children first, then components: each frees its registry slot, so references read none.
  // The draw list's cache lets go of each before it goes.
  _drawListCache._shownChildren.clear();
  _drawListCache._isShownStale = true;
  _children.clear();
  _drawListCache = DrawListCache{};
  _components.clear();
}

GameObject* GameObject::Create(std::string i_name, GameObject* i_parent) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(i_name)));
  GameObject* raw = owned.get();
  if (i_parent) {
    raw->_parent = i_parent;
    // Taken from the parent at birth, so a child made under an inactive object starts out inactive
    // in the hierarchy.
    raw->_activeInHierarchy = i_parent->_activeInHierarchy;
    i_parent->_children.push_back(std::move(owned));
    i_parent->ChildrenChanged();
  } else {
    Engine::Get().AdoptRoot(std::move(owned));
  }
  return raw;
}

// Needs the parent's flag to be right already, hence the walk from the top down.
void GameObject::RefreshActiveInHierarchy() {
  const bool now = _active && (!_parent || _parent->_activeInHierarchy);
  if (now == _activeInHierarchy) return;  // the subtree below already agrees
  _activeInHierarchy = now;
  for (auto& c : _children) c->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool i_active) {
  if (_active == i_active) return;
  const bool was = IsActiveInHierarchy();
  _active = i_active;
  if (_parent) _parent->ChildrenChanged();
  // Every flag of the subtree is right before the first OnEnable or OnDisable runs.
  RefreshActiveInHierarchy();
  const bool now = IsActiveInHierarchy();
  if (was != now) NotifyActiveChanged(now);
}

// _enabledNotified keeps the two calls strictly alternating for each component, and it is set
// before the handler runs so a nested change cannot send the same call twice. The loops go by
// index because a handler may add components or children, which would invalidate iterators.
void GameObject::NotifyActiveChanged(bool i_nowActive) {
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (!c->_awoken || !c->IsEnabled()) continue;
    if (i_nowActive && !c->_enabledNotified) {
      c->_enabledNotified = true;
      c->OnEnable();
    } else if (!i_nowActive && c->_enabledNotified) {
      c->_enabledNotified = false;
      c->OnDisable();
    }
  }
  // A child switched off itself was inactive in the hierarchy before and after, so its subtree has
  // nothing to hear.
  for (std::size_t i = 0; i < _children.size(); ++i)
    if (_children[i]->_active) _children[i]->NotifyActiveChanged(i_nowActive);
}

GameObject* GameObject::FindChild(std::string_view i_name) const {
  for (const auto& c : _children)
    if (c->_name == i_name) return c.get();
  return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view i_name) const {
  for (const auto& c : _children) {
    if (c->_name == i_name) return c.get();
    if (GameObject* d = c->FindDescendant(i_name)) return d;
  }
  return nullptr;
}

// The caller must hold the result: it is the sole owner, and dropping it frees the object with its
// subtree. Empty when the object is not in its owner's list.
std::unique_ptr<GameObject> GameObject::Detach() {
  if (_parent) {
    auto& sib = _parent->_children;
    for (auto it = sib.begin(); it != sib.end(); ++it)
      if (it->get() == this) {
        std::unique_ptr<GameObject> owned = std::move(*it);
        sib.erase(it);
        _parent->ChildrenChanged();
        _parent = nullptr;
        return owned;
      }
    return nullptr;
  }
  return Engine::Get().ReleaseRoot(this);
}

void GameObject::SetParent(GameObject* i_parent, bool i_worldStays) {
  if (i_parent == _parent) return;
  for (const GameObject* p = i_parent; p; p = p->_parent)
    if (p == this) {
      Debug::Log("SetParent refused: an object cannot become its own descendant : " + _name);
      return;
    }
  const bool was = IsActiveInHierarchy();
  // Read before Detach clears _parent, since the world matrix depends on the old parent.
  const Affine world = WorldMatrix();
  std::unique_ptr<GameObject> owned = Detach();
  if (!owned) return;
  if (i_parent) {
    _parent = i_parent;
    i_parent->_children.push_back(std::move(owned));
    i_parent->ChildrenChanged();
  } else {
    Engine::Get().AdoptRoot(std::move(owned));
  }
  RefreshActiveInHierarchy();
  if (i_worldStays) {
    const Affine parentWorld = i_parent ? i_parent->WorldMatrix() : Affine{};
    // Solves parentWorld * local = world for the new local placement.
    const Affine local = parentWorld.Inverse() * world;
    _localPosition = {local.tx, local.ty, local.tz};
    _localRotation = local.RotationDeg();
    // A negative determinant means the matrix mirrors, and the flip is stored on y. With a = 2, d
    // = -3 and b = c = 0 it is -6, so y takes the minus sign.
    const float det = local.a * local.d - local.b * local.c;
    const Vec3 s = local.Scale();
    _localScale = {s.x, det < 0 ? -s.y : s.y, local.sz};
  }
  const bool now = IsActiveInHierarchy();
  if (was != now) NotifyActiveChanged(now);
}

int GameObject::SiblingIndex() const {
  if (!_parent) return Engine::Get().RootIndex(this);
  const auto& sib = _parent->_children;
  for (std::size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int i_index) {
  if (!_parent) {
    Engine::Get().MoveRoot(this, i_index);
    return;
  }
  auto& sib = _parent->_children;
  auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
  if (it == sib.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  sib.erase(it);
  // The index counts places after the object has been taken out: in A B C D, moving A to 2 gives B
  // C A D. Negative values go to the front, too large ones to the end.
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, i_index)), sib.size());
  sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
  _parent->ChildrenChanged();
}

void GameObject::RefreshShownChildren() const {
  std::vector<GameObject*>& shown = _drawListCache._shownChildren;
  shown.clear();
  for (const auto& c : _children)
    if (c->_active) shown.push_back(c.get());
  _drawListCache._isShownStale = false;
}

Affine GameObject::WorldMatrix() const {
  // The parent's world after this one's own placement: the draw list works it out the same way
  // from the parent's it already has, to the last bit.
  return _parent ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 GameObject::Position() const {
  const Affine m = WorldMatrix();
  return {m.tx, m.ty, m.tz};
}

void GameObject::SetPosition(Vec3 i_world) {
  if (!_parent) {
    _localPosition = i_world;
    return;
  }
  _localPosition = _parent->WorldMatrix().Inverse().Apply(i_world);
}

float GameObject::Rotation() const { return WorldMatrix().RotationDeg(); }

// Degrees are subtracted without wrapping: under a parent at 30, asking for 10 stores -20.
void GameObject::SetRotation(float i_worldDeg) {
  const float parentRot = _parent ? _parent->Rotation() : 0;
  _localRotation = i_worldDeg - parentRot;
}

Vec3 GameObject::LossyScale() const { return WorldMatrix().Scale(); }

void GameObject::Attach(std::unique_ptr<Component> i_component) {
  Component* c = i_component.get();
  c->_gameObject = this;
  _kinds |= 1u << static_cast<unsigned>(c->Kind());
  DrawListCache& parts = _drawListCache;
  // The first component of a kind keeps the slot; later ones are still owned and registered but
  // not cached here.
  const auto first = [c](const Component*& io_slot) {
    if (!io_slot) io_slot = c;
  };
  switch (c->Kind()) {
    case ComponentKind::RectTransform: first(parts.rect); break;
    case ComponentKind::Button: first(parts.button); break;
    case ComponentKind::ScrollRect: first(parts.scroll); break;
    case ComponentKind::Renderer: first(parts.renderer); break;
    case ComponentKind::Image:
      // Images go in ahead of all texts, each group in order of attachment: text T1, image I1,
      // text T2, image I2 ends as I1 I2 T1 T2.
      parts.drawn.insert(parts.drawn.begin() + static_cast<std::ptrdiff_t>(parts.pictureCount++), c);
      break;
    case ComponentKind::Text: parts.drawn.push_back(c); break;
    case ComponentKind::Other: break;
  }
  _components.push_back(std::move(i_component));
  Engine& engine = Engine::Get();
  engine.ComponentAdded(c);
  // Inside a build scope both calls wait for Engine::Awaken. Otherwise the state is tested after
  // Awake, which may itself have switched the object off, destroyed it or already caused OnEnable.
  if (!engine.IsBuilding()) {
    c->_awoken = true;
    c->Awake();
    if (c->IsActiveAndEnabled() && !c->_enabledNotified && !_destroying) {
      c->_enabledNotified = true;
      c->OnEnable();
    }
  }
}

// Nothing is freed here; pointers stay valid until the engine's destroy flush. A repeated call
// does nothing, nor does one on a descendant, which already carries the mark.
void GameObject::Destroy() {
  if (_destroying) return;
  // The whole subtree goes with this object; only the top of it is queued.
  _destroying = true;
  for (auto& c : _children) c->MarkDestroying();
  Engine::Get().MarkDestroyed(this);
}

void GameObject::MarkDestroying() {
  _destroying = true;
  for (auto& c : _children) c->MarkDestroying();
}

void GameObject::DontDestroyOnLoad() {
  GameObject* root = this;
  while (root->_parent) root = root->_parent;
  if (root != this) Debug::Log("DontDestroyOnLoad works on root objects; keeping the root of " + _name);
  root->_dontDestroy = true;
}

void Destroy(GameObject* i_object) {
  if (i_object) i_object->Destroy();
}

}  // namespace wf
