/*
 * Keeps a component's enabled state and its notifications in step, and hands delayed calls and
 * sequences to the engine's scheduler with the component as owner.
 */
#include "Component.h"

#include "Engine.h"
#include "GameObject.h"

namespace wf {

Component::~Component() {
  if (_indexAll != kNotListed && Engine::Exists()) Engine::Get().ComponentFreed(this);
}

void Component::SetEnabled(bool i_enabled) {
  if (_enabled == i_enabled) return;
  _enabled = i_enabled;
  // While the object is hidden or not yet awake, only the flag changes.
  if (!_gameObject || !_gameObject->IsActiveInHierarchy() || !_awoken) return;
  if (_enabled && !_enabledNotified) {
    // Set before the call, so disabling from inside OnEnable still brings its OnDisable.
    _enabledNotified = true;
    OnEnable();
  } else if (!_enabled && _enabledNotified) {
    _enabledNotified = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->IsActiveInHierarchy(); }

void Component::Invoke(std::string i_name, float i_delay, std::function<void()> i_call) {
  Engine::Get().GetScheduler().Invoke(this, std::move(i_name), i_delay, std::move(i_call));
}

SequenceHandle Component::StartSequence(Sequence i_sequence) {
  return Engine::Get().GetScheduler().Start(this, std::move(i_sequence));
}

void Component::StopSequence(SequenceHandle i_handle) { Engine::Get().GetScheduler().Stop(i_handle); }

}  // namespace wf
