// The self-creating singleton base of the run-long components (scene switcher, sound manager,
// analytics logger): Instance finds the one live object of the type, or creates it and keeps it
// across scene loads. Once an instance has been destroyed (the app is shutting down) it is never
// created again.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RunState.h"
#include "platform/Scene.h"

namespace wf {

template <class T>
class MonoSingleton : public Component {
 public:
  // T names itself with `static constexpr const char* kTypeName`.
  static T* Instance();
  virtual void CheckInstance() {}
  void OnDestroy() override { applicationIsQuitting = true; }

  static inline bool applicationIsQuitting = false;

 private:
  static void FindAll(GameObject* i_object, std::vector<T*>& o_found) {
    if (!i_object->IsActiveInHierarchy() || i_object->IsDestroying()) return;
    for (const auto& c : i_object->Components())
      if (auto* t = dynamic_cast<T*>(c.get())) o_found.push_back(t);
    for (std::size_t i = 0; i < i_object->ChildCount(); ++i) FindAll(i_object->Child(i), o_found);
  }
  static inline Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool _registered = false;
};

template <class T>
T* MonoSingleton<T>::Instance() {
  const std::string name = T::kTypeName;
  if (applicationIsQuitting) {
    Debug::Log("[Singleton] Instance '" + name + "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(_lock);
  if (!_registered) {
    _registered = true;
    // A new run looks for the object again, and may create one.
    RunState::Register("Singleton " + name, [] {
      applicationIsQuitting = false;
      _instance.Reset();
    });
  }
  if (!_instance) {
    std::vector<T*> found;
    for (GameObject* root : Engine::Get().Roots()) FindAll(root, found);
    _instance = found.empty() ? nullptr : found.front();
    if (found.size() >= 2) {
      Debug::Log("[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene might fix it.");
    } else if (found.empty()) {
      GameObject* holder = GameObject::Create("(singleton) " + name);
      T* created = holder->AddComponent<T>();
      _instance = created;
      holder->DontDestroyOnLoad();
      Debug::Log("[Singleton] An instance of " + name + " is needed in the scene, so '" + holder->Name() +
                 "' was created with DontDestroyOnLoad.");
    } else {
      Debug::Log("[Singleton] Using instance already created: " + found.front()->gameObject()->Name());
    }
  }
  return _instance.Get();
}

}  // namespace wf
