/*
 * Puts live copies of objects and templates into the scene. Each overload comes down to
 * ObjectCopier::Copy, which gives a free copy, followed by Place, which passes its ownership to
 * the Runtime. The template overloads go through the template's root object.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/ObjectCopier.h"

namespace engine {

namespace {

SceneObject* Place(std::unique_ptr<SceneObject> copy, SceneObject* parent) {
  return &Runtime::Get().Adopt(std::move(copy), nullptr, parent);
}

// Sets the world placement on a copy that is not placed yet, so that it is right when the copy wakes.
void SetWorldPlacement(SceneObject& copy, Vec3 position, Quat rotation, SceneObject* parent) {
  Transform& t = copy.GetTransform();
  if (!parent) {
    // Without a parent, local and world placement are the same.
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    return;
  }
  // The copy is not attached yet, so the world placement is converted to the parent's space here.
  // With an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) becomes local (2, 0, 0).
  const Transform& p = parent->GetTransform();
  t.SetLocalPosition(p.InverseTransformPoint(position));
  // World rotation is parent times local, so the parent's inverse belongs on the left.
  t.SetLocalRotation(p.rotation().Inverse() * rotation);
}

}  // namespace

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
  return Place(ObjectCopier::Copy(original), parent);
}

SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
  auto copy = ObjectCopier::Copy(original);
  SetWorldPlacement(*copy, position, rotation, parent);
  return Place(std::move(copy), parent);
}

SceneObject* Instantiate(const ObjectTemplate& original, SceneObject* parent) {
  return Instantiate(original.Root(), parent);
}

SceneObject* Instantiate(const ObjectTemplate& original, Vec3 position, Quat rotation, SceneObject* parent) {
  return Instantiate(original.Root(), position, rotation, parent);
}

SceneObject* Instantiate(const std::shared_ptr<ObjectTemplate>& original, SceneObject* parent) {
  if (!original) {
    Log::Write("Instantiate: the template is empty");
    return nullptr;
  }
  return Instantiate(*original, parent);
}

SceneObject* Instantiate(const std::shared_ptr<ObjectTemplate>& original, Vec3 position, Quat rotation,
                         SceneObject* parent) {
  if (!original) {
    Log::Write("Instantiate: the template is empty");
    return nullptr;
  }
  return Instantiate(*original, position, rotation, parent);
}

}  // namespace engine
