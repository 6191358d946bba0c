/*
 * Property names map to setters in one shared table, filled with the built-in ones on first use
 * and extended or overridden by Add. Find hands out pointers into the map; its nodes do not move,
 * so those pointers survive later additions.
 */
#include "engine/anim/AnimationBindings.h"

#include "engine/core/SceneObject.h"

namespace engine {

std::map<std::string, AnimationBinding>& AnimationBindings::Table() {
  // Building the table on first call lets static initialisers in other files call Add, whatever
  // order they run in.
  static std::map<std::string, AnimationBinding> table = [] {
    using K = AnimationValue::Kind;
    std::map<std::string, AnimationBinding> t;
    t["localPosition"] = {"localPosition", K::Vector,
                          [](SceneObject& o, const AnimationValue& v) { o.GetTransform().SetLocalPosition(v.vector); }};
    t["localScale"] = {"localScale", K::Vector,
                       [](SceneObject& o, const AnimationValue& v) { o.GetTransform().SetLocalScale(v.vector); }};
    t["rotation"] = {"rotation", K::Float, [](SceneObject& o, const AnimationValue& v) {
                       // Only the z angle is keyed; x and y are read back and kept.
                       Vec3 e = o.GetTransform().localEulerAngles();
                       o.GetTransform().SetLocalEulerAngles({e.x, e.y, v.number});
                     }};
    t["active"] = {"active", K::Bool, [](SceneObject& o, const AnimationValue& v) { o.SetActive(v.truth); }};
    return t;
  }();
  return table;
}

const AnimationBinding* AnimationBindings::Find(const std::string& property) {
  auto& t = Table();
  auto it = t.find(property);
  return it == t.end() ? nullptr : &it->second;
}

bool AnimationBindings::Add(const std::string& property, AnimationValue::Kind kind,
                            std::function<void(SceneObject&, const AnimationValue&)> apply) {
  AnimationBinding& b = Table()[property];
  b.property = property;
  b.kind = kind;
  b.apply = std::move(apply);
  return true;
}

}  // namespace engine
