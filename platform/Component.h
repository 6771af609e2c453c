// A Component is a piece of behaviour attached to a GameObject. The engine calls its
// notifications: Awake when created, OnEnable when shown, Start once before its first
// Update, Update every frame, OnDisable when hidden, OnDestroy when destroyed, and the app's
// pause/resume and quit.
#pragma once

#include <functional>
#include <string>

#include "Object.h"
#include "Scheduler.h"

namespace wf {

class GameObject;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*i_pause*/) {}
  virtual void OnApplicationQuit() {}

  GameObject* gameObject() const { return _gameObject; }
  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool i_enabled);
  // Enabled and its object shown in the hierarchy.
  bool IsActiveAndEnabled() const;

  // A delayed call of one of this component's operations; dropped if the component is
  // destroyed first. Runs once, on a later frame than the request, also for a delay of 0.
  void Invoke(std::string i_name, float i_delay, std::function<void()> i_call);
  // A timed sequence owned by this component (dropped with it). Runs its first steps at once,
  // up to the first wait.
  SequenceHandle StartSequence(Sequence i_sequence);
  void StopSequence(SequenceHandle i_handle);

  // Engine bookkeeping.
  bool _awoken = false;
  bool _started = false;
  bool _enabledNotified = false;  // OnEnable has run and OnDisable not since

 private:
  friend class GameObject;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
};

}  // namespace wf
