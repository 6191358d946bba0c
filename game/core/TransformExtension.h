// Hierarchy helpers: deep child look-ups, paths through inactive children, components below a node.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"

namespace game {

class TransformExtension {
 public:
  // The engine's child look-up (name or slash path); else the first match below each child, depth first.
  static engine::Transform* FindDeepChild(engine::Transform& parent, const std::string& name);
  static std::vector<engine::Transform*> FindAllDeepChildren(engine::Transform& parent, const std::string& name);
  // The first direct child with that name, active or not.
  static engine::Transform* FindChildIncludingInactive(engine::Transform& parent, const std::string& name);
  // Follows names one level at a time; empty as soon as a level is missing.
  static engine::Transform* FindByHierarchy(engine::Transform& parent, const std::vector<std::string>& names);

  // Every descendant's T, depth first, skipping listed children together with everything below them.
  template <class T>
  static std::vector<T*> GetComponentsInChildren(engine::Transform& transform,
                                                 const std::set<const engine::Transform*>& excludeParents,
                                                 std::vector<T*>* list = nullptr) {
    std::vector<T*> local;
    std::vector<T*>& out = list ? *list : local;
    for (int i = 0; i < transform.ChildCount(); ++i) {
      engine::Transform& child = transform.GetChild(i);
      if (excludeParents.count(&child)) continue;
      if (T* c = child.Owner().GetComponent<T>()) out.push_back(c);
      GetComponentsInChildren<T>(child, excludeParents, &out);
    }
    return out;
  }

  template <class T>
  static T* GetComponentInParentRecursivly(engine::Transform& transform) {
    for (engine::Transform* t = &transform; t; t = t->Parent())
      if (T* c = t->Owner().GetComponent<T>()) return c;
    return nullptr;
  }

  // Finds or creates the child, then returns its T (adding one when missing) and whether it was added.
  template <class T, class Default = T>
  static std::pair<T*, bool> FetchComponentInChild(engine::Transform& parent, const std::string& childName) {
    engine::Transform* child = parent.Find(childName);
    if (!child) {
      auto& o = engine::SceneObject::Create(childName, &parent.Owner());
      o.GetTransform().SetLocalPosition({0, 0, 0});
      child = &o.GetTransform();
    }
    if (T* c = child->Owner().GetComponent<T>()) return {c, false};
    return {&child->Owner().AddComponent<Default>(), true};
  }

  static nlohmann::json ToJSON(const engine::Transform& transform, nlohmann::json node = nullptr);
  static void FromJSON(engine::Transform& transform, const nlohmann::json& node);
};

}  // namespace game
