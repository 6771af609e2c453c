/*
 * Finds a component by walking the open scene, remembers it, and creates it on a fresh holder when
 * none is found. Instance reuses the remembered reference until it empties, then searches again.
 * MarkQuitting makes it answer null until the reset registered with RunState clears the flag.
 */
#include "SingletonLookup.h"

#include <utility>

#include "GameObject.h"
#include "Log.h"
#include "RunState.h"
#include "Scene.h"

namespace wf {

SingletonLookup::SingletonLookup(std::string i_typeName, IsType i_isType, AddTo i_addTo)
    : _typeName(std::move(i_typeName)), _isType(i_isType), _addTo(i_addTo) {
  // A new run looks for the component again, and may create one. The lookup lives as long as
  // the process, so the list may keep a pointer to it.
  RunState::Register("Singleton " + _typeName, [this] {
    _isQuitting = false;
    _instance.Reset();
  });
}

Component* SingletonLookup::Instance() {
  if (_isQuitting) {
    Debug::Log("[Singleton] Instance '" + _typeName +
               "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  // Keeps two threads from both creating one. std::mutex is not recursive, so _addTo must not lead
  // back to Instance() on the same lookup.
  std::lock_guard<std::mutex> guard(_lock);
  if (!_instance) {
    std::vector<Component*> found;
    for (GameObject* root : SceneManager::RootObjects()) FindAll(root, found);
    // With several, the first in tree order is used, a parent's before its children's.
    _instance = found.empty() ? nullptr : found.front();
    if (found.size() >= 2) {
      Debug::Log(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene might fix "
          "it.");
    } else if (found.empty()) {
      GameObject* holder = GameObject::Create("(singleton) " + _typeName);
      _instance = _addTo(holder);
      holder->DontDestroyOnLoad();
      Debug::Log("[Singleton] An instance of " + _typeName + " is needed in the scene, so '" + holder->Name() +
                 "' was created with DontDestroyOnLoad.");
    } else {
      Debug::Log("[Singleton] Using instance already created: " + found.front()->gameObject()->Name());
    }
  }
  return _instance.Get();
}

void SingletonLookup::FindAll(GameObject* i_object, std::vector<Component*>& o_found) const {
  // Skips the whole subtree, so a component on an inactive object counts as not found and Instance
  // may create another.
  if (!i_object->IsActiveInHierarchy() || i_object->IsDestroying()) return;
  for (const auto& c : i_object->Components())
    if (_isType(c.get())) o_found.push_back(c.get());
  for (std::size_t i = 0; i < i_object->ChildCount(); ++i) FindAll(i_object->Child(i), o_found);
}

}  // namespace wf
