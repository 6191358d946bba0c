// Implemented by a behaviour that wants to hear that a 3D collider has begun to overlap a 3D trigger
// on its object (or that its object's collider has entered one).
#pragma once

namespace engine {

class BoxCollider3D;

class ITriggerHandler3D {
 public:
  virtual ~ITriggerHandler3D() = default;
  // Called once per overlap, after the physics step in which it began; other is the collider on the
  // far side.
  virtual void OnTriggerBegin3D(BoxCollider3D& other) = 0;
};

}  // namespace engine
