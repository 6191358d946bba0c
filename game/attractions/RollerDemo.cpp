/*
 * Copies the edge collider's points once, on the first frame, and from then on uses count as the
 * index of the point to stand on. Each physics step calls Place for the current index and then
 * advances it until it rests on the last point. Place maps the point and its successor to world
 * space, shifts both with Adjust, then turns and moves the body.
 */
#include "game/attractions/RollerDemo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace game {

DD_REGISTER_COMPONENT(RollerDemo)
void RollerDemo::Describe(engine::TypeBuilder<RollerDemo>& t) {
  t.Field("edgeCollider2D", &RollerDemo::edgeCollider2D)
      .Field("yOffset", &RollerDemo::yOffset)
      .Field("centerPoint", &RollerDemo::centerPoint)
      .Field("scale", &RollerDemo::scale);
}

void RollerDemo::OnFirstFrame() {
  engine::Time::SetTimeScale(scale);
  rb = GetComponent<engine::RigidBody2D>();
  // The copy fixes the path's points, while the collider's transform is read anew on each Place,
  // so moving the collider moves the path.
  if (engine::EdgeCollider2D* edge = edgeCollider2D.Get())
    pointList.insert(pointList.end(), edge->Points().begin(), edge->Points().end());
  Place(true);
}

void RollerDemo::OnPhysicsStep() {
  Place(false);
  // Stops at the last index: with 5 points count ends at 4, and with none it stays 0.
  count = std::min(count + 1, std::max(0, static_cast<int>(pointList.size()) - 1));
}

// Shifts p by yOffset along the unit vector to the centre. With p (0,0), centre (0,4) and yOffset
// 1 the length is 4 and the result (0,1). A negative yOffset pushes away from the centre.
engine::Vec2 RollerDemo::Adjust(engine::Vec2 p) const {
  if (!centerPoint) return p;
  engine::Vec3 c = centerPoint->position();
  engine::Vec2 towards = engine::Vec2{c.x, c.y} - p;
  float length = towards.Length();
  // A point on the centre has no direction, and dividing by its length would blow up.
  if (length < 1e-6f) return p;
  return p + towards * (yOffset / length);
}

void RollerDemo::Place(bool direct) {
  engine::EdgeCollider2D* edge = edgeCollider2D.Get();
  if (pointList.empty() || !edge) return;
  int last = static_cast<int>(pointList.size()) - 1;
  // count is public, so it is clamped again before it indexes the list.
  int i = std::clamp(count, 0, last);
  // Both points go through the collider's placement, so the path may sit anywhere in the scene.
  auto world = [edge](engine::Vec2 p) {
    engine::Vec3 w = edge->GetTransform().TransformPoint({p.x, p.y, 0});
    return engine::Vec2{w.x, w.y};
  };
  targetpoint = world(pointList[i]);
  engine::Vec2 look = world(pointList[std::min(i + 1, last)]);
  adjustedLookatpoint = Adjust(look);
  adjustedTargetPoint = Adjust(targetpoint);
  engine::Vec3 own = GetTransform().position();
  // Measured from where the body stands before this move, not from the target point.
  engine::Vec2 facing = adjustedLookatpoint - engine::Vec2{own.x, own.y};
  // At the last point there is nothing further to look at: the body keeps the way it faces.
  if (facing.Length() > 1e-5f) {
    float degrees = std::atan2(facing.y, facing.x) * engine::RAD2DEG;
    engine::Vec3 e = GetTransform().localEulerAngles();
    GetTransform().SetLocalEulerAngles({e.x, e.y, degrees});
  }
  // The first placement jumps through the transform; later ones go through the body when there is
  // one.
  if (direct || !rb) {
    GetTransform().SetPosition({adjustedTargetPoint.x, adjustedTargetPoint.y, own.z});
  } else {
    rb->MovePosition(adjustedTargetPoint);
  }
}

}  // namespace game
