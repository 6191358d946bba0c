// Pulls the own body's anchor towards a world target point like a spring with a limited force
// (a balloon on a string, a dragged object). It uses no connected body.
#pragma once

#include "engine/physics/Joint2D.h"

namespace engine {

class TargetJoint2D final : public Joint2D {
  DD_TYPE(TargetJoint2D)

 public:
  // World point the anchor is pulled to; with auto-configuration it starts where the anchor is.
  Vec2 Target() const { return _target; }
  void SetTarget(Vec2 target);
  bool AutoConfigureTarget() const { return _autoConfigureTarget; }
  void SetAutoConfigureTarget(bool on);
  float MaxForce() const { return _maxForce; }
  void SetMaxForce(float force);
  float Frequency() const { return _frequency; }  // hertz
  void SetFrequency(float hertz);
  float DampingRatio() const { return _dampingRatio; }
  void SetDampingRatio(float ratio);

 protected:
  bool BuildNative(PhysicsWorld2D& world, const JointFrame2D& frame) override;
  bool UsesConnectedBody() const override { return false; }
  void OnBodyMassChanged() override;

 private:
  void ApplySpring();

  Vec2 _target;
  bool _targetSet = false;
  bool _autoConfigureTarget = true;
  float _maxForce = 1000;
  float _frequency = 5;
  float _dampingRatio = 1;
};

}  // namespace engine
