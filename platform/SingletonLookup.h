// Finds the one live component of a run-long type (the scene switcher, the sound manager, the
// analytics logger), or creates an object to hold one that survives scene loads. Once that
// component has been destroyed (the app is shutting down) none is created again in this run.
// screens/MonoSingleton.h is the template the game names; this is the machinery behind it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Component.h"
#include "Object.h"

namespace wf {

class GameObject;

class SingletonLookup {
 public:
  using IsType = bool (*)(const Component* i_component);
  using AddTo = Component* (*)(GameObject* i_holder);

  // i_typeName names the type in the log and the holder; i_isType tells its components apart,
  // i_addTo adds one to a fresh holder.
  SingletonLookup(std::string i_typeName, IsType i_isType, AddTo i_addTo);
  SingletonLookup(const SingletonLookup&) = delete;
  SingletonLookup& operator=(const SingletonLookup&) = delete;

  // The component: the one found in the open scene, or a new one. None once it has gone.
  Component* Instance();
  // The component is being destroyed: the app is quitting, so none is made again.
  void MarkQuitting() { _isQuitting = true; }

 private:
  void FindAll(GameObject* i_object, std::vector<Component*>& o_found) const;

  std::string _typeName;
  IsType _isType;
  AddTo _addTo;
  std::mutex _lock;
  Ref<Component> _instance;
  bool _isQuitting = false;
};

}  // namespace wf
