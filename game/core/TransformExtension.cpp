/*
 * Searches transform hierarchies by name and converts a transform's local position, scale and
 * rotation to and from JSON. The deep searches recurse through the children, while FindByHierarchy
 * follows one exact path a level at a time.
 */
#include "game/core/TransformExtension.h"

namespace game {

using engine::Transform;

// Checks direct children before descending, then finishes one child's subtree before the next. A
// deep match under child 0 therefore wins over a shallower one under child 1.
Transform* TransformExtension::FindDeepChild(Transform& parent, const std::string& name) {
  if (Transform* direct = parent.Find(name)) return direct;
  for (int i = 0; i < parent.ChildCount(); ++i)
    if (Transform* found = FindDeepChild(parent.GetChild(i), name)) return found;
  return nullptr;
}

std::vector<Transform*> TransformExtension::FindAllDeepChildren(Transform& parent, const std::string& name) {
  std::vector<Transform*> out;
  if (Transform* direct = parent.Find(name)) out.push_back(direct);
  for (int i = 0; i < parent.ChildCount(); ++i) {
    auto below = FindAllDeepChildren(parent.GetChild(i), name);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

Transform* TransformExtension::FindChildIncludingInactive(Transform& parent, const std::string& name) {
  for (int i = 0; i < parent.ChildCount(); ++i)
    if (parent.GetChild(i).Owner().name == name) return &parent.GetChild(i);
  return nullptr;
}

// Each name must match a direct child of the previous step, and the first gap ends the search with
// null. An empty list returns the parent itself.
Transform* TransformExtension::FindByHierarchy(Transform& parent, const std::vector<std::string>& names) {
  Transform* cur = &parent;
  for (const auto& n : names) {
    cur = FindChildIncludingInactive(*cur, n);
    if (!cur) return nullptr;
  }
  return cur;
}

nlohmann::json TransformExtension::ToJSON(const Transform& t, nlohmann::json node) {
  // Other keys in a passed object survive; only the three transform entries are overwritten.
  if (node.is_null()) node = nlohmann::json::object();
  engine::Vec3 p = t.localPosition(), s = t.localScale();
  engine::Quat q = t.localRotation();
  node["localPosition"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}};
  node["localScale"] = {{"x", s.x}, {"y", s.y}, {"z", s.z}};
  node["localRotation"] = {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
  return node;
}

// An absent entry leaves that part of the transform unchanged, but a missing component inside an
// entry becomes 0: a scale of {"y": 2} sets (0, 2, 0).
void TransformExtension::FromJSON(Transform& t, const nlohmann::json& node) {
  auto vec = [](const nlohmann::json& j) {
    return engine::Vec3{j.value("x", 0.0f), j.value("y", 0.0f), j.value("z", 0.0f)};
  };
  if (node.contains("localPosition")) t.SetLocalPosition(vec(node["localPosition"]));
  if (node.contains("localScale")) t.SetLocalScale(vec(node["localScale"]));
  if (node.contains("localRotation")) {
    const auto& r = node["localRotation"];
    // With w defaulting to 1, an empty rotation entry gives the identity.
    t.SetLocalRotation({r.value("x", 0.0f), r.value("y", 0.0f), r.value("z", 0.0f), r.value("w", 1.0f)});
  }
}

}  // namespace game
