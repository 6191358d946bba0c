/*
 * Copies collider shapes by their concrete kind and compares world bounding boxes.
 */
#include "game/core/Collider2DExtension.h"

#include <typeinfo>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace game {

void Collider2DExtension::CopyFrom(engine::Collider2D& dest, const engine::Collider2D& source) {
  // Exact type equality is what makes the static_casts on dest valid once source's kind is known.
  // Other kinds of collider get only the offset.
  if (typeid(dest) == typeid(source)) {
    if (auto* box = dynamic_cast<const engine::BoxCollider2D*>(&source)) {
      static_cast<engine::BoxCollider2D&>(dest).SetSize(box->Size());
    } else if (auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(&source)) {
      static_cast<engine::PolygonCollider2D&>(dest).SetPoints(polygon->Points());
    } else if (auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&source)) {
      static_cast<engine::CircleCollider2D&>(dest).SetRadius(circle->Radius());
    }
  }
  dest.SetOffset(source.Offset());
}

// Compares boxes, not outlines, so two round or rotated shapes can count as overlapping while
// apart. Spans 0 to 2 and 2 to 3 on x meet, because 2 <= 2.
bool Collider2DExtension::IsOverlapping(const engine::Collider2D& a, const engine::Collider2D& b) {
  if (!a.IsInSimulation() || !b.IsInSimulation()) return false;
  engine::Rect p = a.Bounds(), q = b.Bounds();
  return p.x <= q.xMax() && q.x <= p.xMax() && p.y <= q.yMax() && q.y <= p.yMax();
}

}  // namespace game
