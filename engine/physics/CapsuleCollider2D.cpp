/*
 * Builds a capsule from two end circles and a rectangle joining their centres, or from a single
 * circle when it is too short for that. Changes of size or direction go through GeometryChanged.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>

namespace engine {

DD_REGISTER_ENUM(CapsuleDirection2D, {"Vertical", CapsuleDirection2D::Vertical},
                 {"Horizontal", CapsuleDirection2D::Horizontal})
DD_REGISTER_COMPONENT(CapsuleCollider2D)

void CapsuleCollider2D::Describe(TypeBuilder<CapsuleCollider2D>& t) {
  t.Base<Collider2D>()
      .Property("size", &CapsuleCollider2D::Size, &CapsuleCollider2D::SetSize)
      .Property("direction", &CapsuleCollider2D::Direction, &CapsuleCollider2D::SetDirection);
}

void CapsuleCollider2D::SetSize(Vec2 size) {
  if (_size == size) return;
  _size = size;
  GeometryChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  if (_direction == direction) return;
  _direction = direction;
  GeometryChanged();
}

void CapsuleCollider2D::BuildShapes(std::vector<Shape>& out) const {
  bool vertical = _direction == CapsuleDirection2D::Vertical;
  float across = vertical ? _size.x : _size.y;
  float along = vertical ? _size.y : _size.x;
  float r = across * 0.5f;
  // The default size {0.5, 1}, vertical, gives r = 0.25 and half = 0.5 - 0.25 = 0.25, so the
  // circles sit at y = -0.25 and 0.25. The clamp stops a short capsule from getting a negative
  // distance.
  float half = std::max(0.0f, along * 0.5f - r);  // from the centre to each end's circle
  Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
  for (float end : {-half, half}) {
    Shape c;
    c.kind = Shape::Kind::Circle;
    c.center = axis * end;
    c.radius = r;
    out.push_back(std::move(c));
    if (half == 0) return;  // a capsule no longer than wide is a disc
  }
  Shape box;
  box.kind = Shape::Kind::Polygon;
  // The corners run counter-clockwise when vertical and clockwise when horizontal; Shape allows
  // any simple outline.
  box.points = {axis * -half - side * r, axis * -half + side * r, axis * half + side * r, axis * half - side * r};
  out.push_back(std::move(box));
}

}  // namespace engine
