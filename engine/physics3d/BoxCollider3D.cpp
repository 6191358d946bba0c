/*
 * Computes axis-aligned world boxes from the transform and compares them for overlap, while
 * enabling and disabling add the collider to the 3D physics system and remove it.
 */
#include "engine/physics3d/BoxCollider3D.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics3d/PhysicsSystem3D.h"

namespace engine {

DD_REGISTER_COMPONENT(BoxCollider3D)
void BoxCollider3D::Describe(TypeBuilder<BoxCollider3D>& t) {
  t.Field("center", &BoxCollider3D::center)
      .Field("size", &BoxCollider3D::size)
      .Field("isTrigger", &BoxCollider3D::isTrigger);
}

BoxCollider3D::Box BoxCollider3D::WorldBox() const {
  const Transform& t = GetTransform();
  Vec3 scale = t.lossyScale();
  Vec3 origin = t.position();
  Vec3 mid{origin.x + center.x * scale.x, origin.y + center.y * scale.y, origin.z + center.z * scale.z};
  // The absolute value keeps min below max under a negative scale: size 2 at scale -3 gives a half
  // extent of 3.
  Vec3 half{std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2, std::fabs(size.z * scale.z) / 2};
  return {{mid.x - half.x, mid.y - half.y, mid.z - half.z}, {mid.x + half.x, mid.y + half.y, mid.z + half.z}};
}

bool BoxCollider3D::Overlaps(const BoxCollider3D& other) const {
  Box a = WorldBox(), b = other.WorldBox();
  // Boxes overlap when their intervals cross on all three axes; strict comparisons leave out
  // touching faces.
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y && a.min.z < b.max.z &&
         b.min.z < a.max.z;
}

void BoxCollider3D::OnEnabled() { PhysicsSystem3D::Get().Add(*this); }
void BoxCollider3D::OnDisabled() { PhysicsSystem3D::Get().Remove(*this); }

}  // namespace engine
