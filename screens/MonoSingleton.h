// The self-creating singleton base of the run-long components (scene switcher, sound manager,
// analytics logger): Instance finds the one live object of the type, or creates it and keeps it
// across scene loads. Once an instance has been destroyed (the app is shutting down) it is never
// created again.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/SingletonLookup.h"

namespace wf {

template <class T>
class MonoSingleton : public Component {
 public:
  // T names itself with `static constexpr const char* kTypeName`.
  static T* Instance() { return static_cast<T*>(Lookup().Instance()); }
  virtual void CheckInstance() {}
  void OnDestroy() override { Lookup().MarkQuitting(); }

 private:
  static SingletonLookup& Lookup() {
    static SingletonLookup lookup(
        T::kTypeName, [](const Component* i_component) { return dynamic_cast<const T*>(i_component) != nullptr; },
        [](GameObject* i_holder) -> Component* { return i_holder->AddComponent<T>(); });
    return lookup;
  }
};

}  // namespace wf
