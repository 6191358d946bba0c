/*
 * Moves a component between its states: woken once, then live or dormant as it is enabled and its
 * owner is active, with each flag set before its hook runs so that a repeated nested call returns
 * at once.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _owner->GetTransform(); }
const std::string& Component::Name() const { return _owner->name; }
bool Component::CompareTag(const std::string& tag) const { return _owner->tag == tag; }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Before waking, or under an inactive owner, only the flag changes and no hook runs.
  if (!_owner || !_owner->ActiveInHierarchy() || !_woke) return;
  if (enabled) {
    GoLive();
  } else {
    GoDormant();
  }
}

void Component::Wake() {
  if (_woke) return;
  _woke = true;
  Runtime::Guard(*this, "OnWake", [this] { OnWake(); });
}

void Component::GoLive() {
  if (_live) return;
  _live = true;
  RuntimeLive(true);
  Runtime::Guard(*this, "OnEnabled", [this] { OnEnabled(); });
}

void Component::GoDormant() {
  if (!_live) return;
  _live = false;
  RuntimeLive(false);
  Runtime::Guard(*this, "OnDisabled", [this] { OnDisabled(); });
}

}  // namespace engine
