/*
 * Copies a hierarchy in two passes. Shell walks the original from parent to children, creates
 * objects and components, and records originals with their copies in the CopyContext. Copy then
 * runs the registered field copiers over the collected pairs, when even objects late in the
 * hierarchy can be looked up.
 */
#include "engine/scene/ObjectCopier.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/CopyContext.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {

struct Pair {
  const Component* original;
  Component* copy;
  const TypeInfo* type;
};

// First pass: objects and empty components, so that every reference can be remapped in the second.
std::unique_ptr<SceneObject> Shell(const SceneObject& original, CopyContext& ctx, std::vector<Pair>& pairs) {
  auto copy = SceneObject::CreatePrototype(original.name);
  copy->tag = original.tag;
  copy->layer = original.layer;
  copy->SetActive(original.ActiveSelf());
  ctx.Add(original, *copy);
  const TypeRegistry& registry = TypeRegistry::Instance();
  for (const auto& c : original.Components()) {
    const TypeInfo* type = registry.Find(std::type_index(typeid(*c)));
    bool isTransform = c.get() == &original.GetTransform();
    if (!type || !type->create) {
      // An unregistered plain Transform needs no message, as its placement is copied below. A
      // derived one is reported, because its own fields are lost.
      if (!isTransform || typeid(*c) != typeid(Transform))
        Log::Write("Instantiate: ", original.Path(), ": the component ", TypeRegistry::NameOf(std::type_index(typeid(*c))),
                   " is not registered and is left out of the copy");
      // References to the original transform must still lead to the copy's.
      if (isTransform) ctx.Add(*c, copy->GetTransform());
      continue;
    }
    Component* made;
    // The prototype already has a plain Transform, so that one is filled instead of adding a
    // second. A derived transform is created and added like other components.
    if (isTransform && typeid(*c) == typeid(Transform)) {
      made = &copy->GetTransform();
    } else {
      std::unique_ptr<Component> fresh(static_cast<Component*>(type->create()));
      made = &copy->AddComponent(std::move(fresh));
    }
    made->SetEnabled(c->IsEnabled());
    ctx.Add(*c, *made);
    pairs.push_back({c.get(), made, type});
  }
  // Placement is copied even where the transform's own type is unknown.
  const Transform& from = original.GetTransform();
  // Fetched only after the components are added, since a derived transform may have taken the
  // place of the first one.
  Transform& to = copy->GetTransform();
  to.SetLocalPosition(from.localPosition());
  to.SetLocalEulerAngles(from.localEulerAngles());
  to.SetLocalScale(from.localScale());
  for (int i = 0; i < original.ChildCount(); ++i)
    Runtime::Get().Adopt(Shell(original.GetChild(i), ctx, pairs), nullptr, copy.get());
  return copy;
}

}  // namespace

std::unique_ptr<SceneObject> ObjectCopier::Copy(const SceneObject& original) {
  CopyContext ctx;
  return Copy(original, ctx);
}

std::unique_ptr<SceneObject> ObjectCopier::Copy(const SceneObject& original, CopyContext& ctx) {
  std::vector<Pair> pairs;
  auto copy = Shell(original, ctx, pairs);
  // Both pointers are passed on from Component*, the base that create's result was cast to, so
  // field copiers must start from that address.
  for (const Pair& p : pairs)
    for (const FieldInfo& f : p.type->fields)
      f.copy(static_cast<const void*>(p.original), static_cast<void*>(p.copy), ctx);
  return copy;
}

}  // namespace engine
