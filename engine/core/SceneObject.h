// A named thing in a scene: tag, layer, active flag, a transform, ordered components and children.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject final : public Object {
 public:
  // A new active object at the root of the active scene, or under parent (world placement at origin).
  static SceneObject& Create(std::string name = "Object", SceneObject* parent = nullptr);
  // An object that belongs to no scene: a template's prototype. It never wakes; copies of it do.
  static std::unique_ptr<SceneObject> CreatePrototype(std::string name = "Object");
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  bool CompareTag(const std::string& t) const { return tag == t; }
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsPrototype() const;
  Scene* GetScene() const;

  Transform& GetTransform() const { return *static_cast<Transform*>(_components.front().get()); }

  // Adds a component; on a live object it wakes (and is enabled) at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    if constexpr (std::is_base_of_v<Transform, T>) {
      ReplaceTransform(std::move(c));
    } else {
      Attach(std::move(c));
    }
    return ref;
  }
  // Adds a component created elsewhere (content loading, copies).
  Component& AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitDepthFirst([&](const SceneObject& o) {
      if (found || (!includeInactive && !o.ActiveInHierarchy())) return;
      found = o.GetComponent<T>();
    });
    return found;
  }
  // Calls visit(T&) for each component of type T on this object, in order, building no list.
  template <class T, class F>
  void EachComponent(F&& visit) const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // The same into out (emptied first): a caller asking every frame keeps the list and allocates nothing.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Hierarchy.
  SceneObject* Parent() const { return _parent; }
  void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
  int ChildCount() const { return static_cast<int>(_children.size()); }
  SceneObject& GetChild(int index) const { return *_children.at(index); }
  // A direct child by name, or a descendant by slash path ("Body/Wheel").
  SceneObject* Find(const std::string& path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Visits this object and its descendants, parents before children.
  void VisitDepthFirst(const std::function<void(SceneObject&)>& visit) const;
  // Slash path from the root, for messages.
  std::string Path() const;

 private:
  friend class Runtime;
  friend class Component;
  friend class Transform;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    EachComponent<T>([&out](T& t) { out.push_back(&t); });
    for (auto& child : _children) child->CollectInChildren(out, includeInactive);
  }
  explicit SceneObject(std::string n);
  void Attach(std::unique_ptr<Component> c);
  void ReplaceTransform(std::unique_ptr<Transform> t);
  std::vector<std::unique_ptr<SceneObject>>& SiblingList();
  std::unique_ptr<SceneObject> Detach();

  bool _activeSelf = true;
  bool _destroyQueued = false;
  bool _kept = false;  // marked by KeepAcrossLoads: made a root again, it returns to the kept objects
  SceneObject* _parent = nullptr;
  Scene* _scene = nullptr;  // set on roots only; children ask their root
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<std::unique_ptr<SceneObject>> _children;
};

template <class T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return _owner->GetComponentInParent<T>();
}

}  // namespace engine
