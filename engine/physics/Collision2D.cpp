/*
 * Resolves the stored reference at each call, so a kept Collision2D holds no raw pointer to the
 * scene object.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/Collider2D.h"

namespace engine {

SceneObject* Collision2D::GameObject() const {
  Collider2D* c = collider.Get();
  return c ? &c->Owner() : nullptr;
}

}  // namespace engine
