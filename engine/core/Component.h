// A part of a scene object. Engine components and the game's behaviours derive from it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& Owner() const { return *_owner; }
  Transform& GetTransform() const;
  const std::string& Name() const;
  bool CompareTag(const std::string& tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in its hierarchy: the hooks are running.
  bool IsActiveAndEnabled() const { return _live; }
  bool HasWoken() const { return _woke; }

  // Lifecycle hooks (see the frame order in the engine's docs).
  virtual void OnWake() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

  // Wake and hook order across classes; lower comes first.
  virtual int ExecutionOrder() const { return 0; }

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class Runtime;
  void Wake();
  void GoLive();
  void GoDormant();
  virtual void RuntimeLive(bool) {}  // hook lists (Behaviour)

  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _woke = false;
  bool _live = false;
  bool _destroyQueued = false;
};

}  // namespace engine
