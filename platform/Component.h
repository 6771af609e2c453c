// A Component is a piece of behaviour attached to a GameObject. The engine calls its
// notifications: Awake when created, OnEnable when shown, Start once before its first
// Update, Update every frame, OnDisable when hidden, OnDestroy when destroyed, and the app's
// pause/resume and quit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Object.h"
#include "Scheduler.h"

namespace wf {

class GameObject;

// The engine's own component types that drawing, hit testing and lookups ask for, known when a
// component is added so that no one has to discover a component's type again every frame.
enum class ComponentKind : std::uint8_t { Other, RectTransform, Image, Text, Button, ScrollRect, Renderer };

class Component : public Object {
 public:
  Component() = default;
  // Takes the component off the engine's frame lists, so they never hold a freed one.
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*i_pause*/) {}
  // The window lost (false) or got back (true) the keyboard focus.
  virtual void OnApplicationFocus(bool /*i_focus*/) {}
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

  ComponentKind Kind() const { return _kind; }

  // Engine bookkeeping. _started is kept for components whose type has a Start or an Update of
  // its own (the others have nothing to start).
  bool _awoken = false;
  bool _started = false;
  bool _enabledNotified = false;  // OnEnable has run and OnDisable not since
  bool _hasStart = true;          // the type overrides Start
  bool _hasUpdate = true;         // the type overrides Update
  static constexpr std::uint32_t kNotListed = 0xffffffffu;
  // Places in the engine's lists of every component, of those still to start and of those
  // with an Update.
  std::uint32_t _indexAll = kNotListed;
  std::uint32_t _indexStart = kNotListed;
  std::uint32_t _indexUpdate = kNotListed;

 private:
  friend class GameObject;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  ComponentKind _kind = ComponentKind::Other;
};

}  // namespace wf
