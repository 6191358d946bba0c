/*
 * Keeps a Box2D body and the scene object's transform in step, and passes settings, velocities and
 * forces on to that body. Enabling and disabling add the component to the physics world and remove
 * it; while _native is empty, settings stay in the fields and pose calls work on the transform.
 * With a body present, pose reads first run SyncFromTransform to take in moves made by game code,
 * and pose setters finish with WriteTransform, which records the result so that it is not read
 * back as a new move. Changes that disturb Box2D's mass data end in ApplyMass.
 */
#include "engine/physics/RigidBody2D.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType ToB2(RigidBodyType2D t) {
  switch (t) {
    case RigidBodyType2D::Kinematic: return b2_kinematicBody;
    case RigidBodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

}  // namespace

DD_REGISTER_ENUM(RigidBodyType2D, {"Dynamic", RigidBodyType2D::Dynamic}, {"Kinematic", RigidBodyType2D::Kinematic},
                 {"Static", RigidBodyType2D::Static})
DD_REGISTER_COMPONENT(RigidBody2D)

void RigidBody2D::Describe(TypeBuilder<RigidBody2D>& t) {
  // The mass property reads the stored field, not Mass(), which can return the body's computed
  // mass instead. Writing goes through SetMass and so keeps its lower limit.
  t.Property("bodyType", &RigidBody2D::BodyType, &RigidBody2D::SetBodyType)
      .Property("simulated", &RigidBody2D::Simulated, &RigidBody2D::SetSimulated)
      .Property("useAutoMass", &RigidBody2D::UseAutoMass, &RigidBody2D::SetUseAutoMass)
      .Property<float>(
          "mass", [](const RigidBody2D& rb) { return rb._mass; }, [](RigidBody2D& rb, float m) { rb.SetMass(m); })
      .Property("linearDrag", &RigidBody2D::LinearDrag, &RigidBody2D::SetLinearDrag)
      .Property("angularDrag", &RigidBody2D::AngularDrag, &RigidBody2D::SetAngularDrag)
      .Property("gravityScale", &RigidBody2D::GravityScale, &RigidBody2D::SetGravityScale)
      .Property("freezeRotation", &RigidBody2D::FreezeRotation, &RigidBody2D::SetFreezeRotation);
}

RigidBody2D::RigidBody2D() = default;

RigidBody2D::~RigidBody2D() {
  // Find may return null, in which case there is no world to remove the body from.
  if (_native)
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveBody(*this);
}

void RigidBody2D::OnEnabled() { PhysicsWorld2D::Get().AddBody(*this); }
void RigidBody2D::OnDisabled() { PhysicsWorld2D::Get().RemoveBody(*this); }

bool RigidBody2D::IsInSimulation() const { return _native && _native->body->IsEnabled(); }

// ---- settings -----------------------------------------------------------------------------------

void RigidBody2D::SetBodyType(RigidBodyType2D type) {
  if (_bodyType == type) return;
  _bodyType = type;
  if (!_native) return;
  SyncFromTransform();
  _native->body->SetType(ToB2(type));
  // Box2D recomputes the mass data from the shapes' densities when the type changes, so a set mass
  // or centre has to be applied again.
  ApplyMass();
}

void RigidBody2D::SetKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidBodyType2D::Kinematic : RigidBodyType2D::Dynamic);
}

void RigidBody2D::SetSimulated(bool simulated) {
  if (_simulated == simulated) return;
  _simulated = simulated;
  if (_native) PhysicsWorld2D::Get().BodySimulationChanged(*this, simulated);
}

void RigidBody2D::ApplySettings() {
  if (!_native) return;
  b2Body* b = _native->body;
  b->SetLinearDamping(_linearDrag);
  b->SetAngularDamping(_angularDrag);
  b->SetGravityScale(_gravityScale);
}

void RigidBody2D::SetLinearDrag(float drag) {
  _linearDrag = std::max(0.0f, drag);
  ApplySettings();
}

void RigidBody2D::SetAngularDrag(float drag) {
  _angularDrag = std::max(0.0f, drag);
  ApplySettings();
}

void RigidBody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  ApplySettings();
  // A sleeping body is skipped by the solver and would not feel the new gravity until something
  // else woke it.
  if (_native) _native->body->SetAwake(true);
}

void RigidBody2D::SetFreezeRotation(bool freeze) {
  if (_freezeRotation == freeze) return;
  _freezeRotation = freeze;
  if (!_native) return;
  _native->body->SetFixedRotation(freeze);
  // SetFixedRotation also resets Box2D's mass data to the shapes' densities, which would lose a
  // set mass or centre.
  ApplyMass();
}

// ---- mass ---------------------------------------------------------------------------------------

void RigidBody2D::ApplyMass() {
  if (!_native) return;
  b2Body* b = _native->body;
  if (b->GetType() != b2_dynamicBody) return;
  // Start from the shapes' own mass each time. Scaling the values left by an earlier call would
  // build on an already overridden mass and centre.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  // Box2D gives the inertia about the body's origin. Taking off mass × distance² leaves the
  // inertia about the centre of mass, which stays valid when the centre is moved below.
  float centroidInertia = md.I - md.mass * b2Dot(md.center, md.center);
  if (!_useAutoMass || md.mass <= 0) {
    // With auto mass on, this branch is reached when the shapes have no mass, and the body then
    // weighs 1. The disc's inertia is mass × 0.5² / 2, hence the factor 0.125.
    float mass = _useAutoMass ? 1.0f : std::max(_mass, 1e-4f);
    // Shapes give the spread of the mass; without solid shapes the body turns like a disc 1 unit across.
    centroidInertia = md.mass > 0 ? centroidInertia * (mass / md.mass) : mass * 0.125f;
    md.mass = mass;
  }
  if (_centerOfMass) md.center = ToB2(*_centerOfMass);
  // Back to the origin, as SetMassData expects. A 1 × 1 box of density 1 has mass 1 and central
  // inertia 1/6; set to mass 3 that becomes 0.5, and with the centre moved to (1, 0) the value
  // passed is 0.5 + 3 × 1 = 3.5.
  md.I = centroidInertia + md.mass * b2Dot(md.center, md.center);
  b->SetMassData(&md);
  PhysicsWorld2D::Get().MassChanged(b);
}

float RigidBody2D::Mass() const {
  // Box2D holds the mass in effect for dynamic bodies alone; other types report the stored
  // setting.
  if (_native && _native->body->GetType() == b2_dynamicBody) return _native->body->GetMass();
  return _mass;
}

void RigidBody2D::SetMass(float mass) {
  _mass = std::max(mass, 1e-4f);
  // With auto mass on, the value is stored and takes effect once auto mass is switched off.
  if (!_useAutoMass) ApplyMass();
}

void RigidBody2D::SetUseAutoMass(bool on) {
  if (_useAutoMass == on) return;
  _useAutoMass = on;
  ApplyMass();
}

float RigidBody2D::Inertia() const {
  if (!_native) return 0;
  b2Body* b = _native->body;
  // GetInertia is about the body's origin; the subtraction moves it to the centre of mass.
  return b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
}

Vec2 RigidBody2D::CenterOfMass() const {
  if (_native) return FromB2(_native->body->GetLocalCenter());
  return _centerOfMass.value_or(Vec2{});
}

void RigidBody2D::SetCenterOfMass(Vec2 local) {
  _centerOfMass = local;
  ApplyMass();
}

void RigidBody2D::ResetCenterOfMass() {
  _centerOfMass.reset();
  ApplyMass();
}

Vec2 RigidBody2D::WorldCenterOfMass() const {
  if (!_native) return Position();
  SyncFromTransform();
  return FromB2(_native->body->GetWorldCenter());
}

// ---- pose and velocity --------------------------------------------------------------------------

Vec2 RigidBody2D::TransformPosition() const { return GetTransform().position().xy(); }
float RigidBody2D::TransformAngle() const { return Mathf::WrapAngle360(GetTransform().eulerAngles().z); }

// Takes the transform's present pose as the known one without touching the body, so the next
// SyncFromTransform reacts to later changes only.
void RigidBody2D::RecordSync() {
  _syncStamp = PhysicsWorld2D::ChainStamp(Owner(), nullptr, &_depth);
  _syncPosition = TransformPosition();
  _syncAngle = TransformAngle();
}

void RigidBody2D::SyncFromTransform() const {
  if (!_native) return;
  int depth = 0;
  uint64_t stamp = PhysicsWorld2D::ChainStamp(Owner(), nullptr, &depth);
  _depth = depth;
  // An equal stamp means nothing to take in, which spares the reads of the world pose. The depth
  // is refreshed before this return.
  if (stamp == _syncStamp) return;
  _syncStamp = stamp;
  Vec2 p = TransformPosition();
  float a = TransformAngle();
  // The tolerance grows with the coordinates because float precision shrinks with them: about 1e-6
  // near the origin, about 0.001 at 1000 units.
  float tolerance = 1e-6f * (1 + std::max(std::fabs(p.x), std::fabs(p.y)));
  bool moved = std::fabs(p.x - _syncPosition.x) > tolerance || std::fabs(p.y - _syncPosition.y) > tolerance;
  bool turned = std::fabs(Mathf::DeltaAngle(_syncAngle, a)) > 1e-4f;
  // The recorded pose is left alone here, so small moves below the tolerance add up against it and
  // are taken in once their sum exceeds it.
  if (!moved && !turned) return;
  _syncPosition = p;
  _syncAngle = a;
  b2Body* b = _native->body;
  // Keep the body's own (unwrapped) angle when only the position changed.
  b->SetTransform(ToB2(p), turned ? a * DEG2RAD : b->GetAngle());
  b->SetAwake(true);
}

void RigidBody2D::WriteTransform() {
  // Needs a body: _native is used without a test, so callers check it first.
  b2Body* b = _native->body;
  b2Vec2 p = b->GetPosition();
  float deg = Mathf::WrapAngle360(b->GetAngle() * RAD2DEG);
  Transform& t = GetTransform();
  Transform* parent = t.Parent();
  if (!parent) {
    Vec3 lp = t.localPosition();
    // Position and angle are written only where they differ, so a resting body leaves its
    // transform untouched. The scene's z and the x and y tilt are kept.
    if (lp.x != p.x || lp.y != p.y) t.SetLocalPosition({p.x, p.y, lp.z});
    Vec3 e = t.localEulerAngles();
    if (e.z != deg) t.SetLocalEulerAngles({e.x, e.y, deg});
  } else {
    Mat4 m = parent->LocalToWorld();
    Vec3 lp = t.localPosition();
    Vec3 e = t.localEulerAngles();
    // A parent turned only about the view axis (the usual case): its plane part inverts as a 2 × 2 matrix.
    float det = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
    // A zero or mirrored plane scale (det ≤ 0), or any tilt of the parent or the object, goes to
    // the general path with the full matrix inverse.
    bool flat = m(2, 0) == 0 && m(2, 1) == 0 && m(0, 2) == 0 && m(1, 2) == 0 && det > 0 && e.x == 0 && e.y == 0;
    if (flat) {
      float dx = p.x - m(0, 3), dy = p.y - m(1, 3);
      // For a parent at (10, 0), turned 90 degrees and scaled by 2, the plane part is (0, -2; 2,
      // 0) and det is 4. A body at (10, 4) gives dx = 0 and dy = 4, so the local position is (2,
      // 0). A body angle of 120 degrees becomes 30 below.
      Vec3 local{(m(1, 1) * dx - m(0, 1) * dy) / det, (m(0, 0) * dy - m(1, 0) * dx) / det, lp.z};
      if (local.x != lp.x || local.y != lp.y) t.SetLocalPosition(local);
      float angle = Mathf::WrapAngle360(deg - std::atan2(m(1, 0), m(0, 0)) * RAD2DEG);
      if (std::fabs(Mathf::DeltaAngle(e.z, angle)) > 1e-5f) t.SetLocalEulerAngles({0, 0, angle});
    } else {
      float z = m.MultiplyPoint(lp).z;  // depth is the scene's, not the physics'
      t.SetLocalPosition(m.Inverse().MultiplyPoint({p.x, p.y, z}));
      Vec3 we = t.eulerAngles();
      if (std::fabs(Mathf::DeltaAngle(we.z, deg)) > 1e-5f) t.SetEulerAngles({we.x, we.y, deg});
    }
  }
  // What the transform now says, to notice later moves by game code.
  _syncPosition = {p.x, p.y};
  _syncAngle = deg;
  // Taken after the writes above, so that the next SyncFromTransform does not mistake them for
  // moves by game code.
  _syncStamp = PhysicsWorld2D::ChainStamp(Owner(), nullptr, &_depth);
  // Writing the pose changes neither the scale nor the layer: the own colliders stay as they are.
  _native->colliderStamp = _syncStamp;
}

Vec2 RigidBody2D::Position() const {
  if (!_native) return TransformPosition();
  SyncFromTransform();
  return FromB2(_native->body->GetPosition());
}

void RigidBody2D::SetPosition(Vec2 position) {
  if (!_native) {
    // The z coordinate is read back and kept, since the 2D position says nothing about depth.
    Vec3 p = GetTransform().position();
    GetTransform().SetPosition({position.x, position.y, p.z});
    return;
  }
  // A turn made through the transform must reach the body first; otherwise WriteTransform would
  // overwrite it with the body's old angle.
  SyncFromTransform();
  b2Body* b = _native->body;
  b->SetTransform(ToB2(position), b->GetAngle());
  b->SetAwake(true);
  WriteTransform();
}

float RigidBody2D::Rotation() const {
  if (!_native) return TransformAngle();
  SyncFromTransform();
  return Mathf::WrapAngle360(_native->body->GetAngle() * RAD2DEG);
}

void RigidBody2D::SetRotation(float degrees) {
  float wrapped = Mathf::WrapAngle360(degrees);
  if (!_native) {
    Vec3 e = GetTransform().eulerAngles();
    GetTransform().SetEulerAngles({e.x, e.y, wrapped});
    return;
  }
  // As in SetPosition, a waiting move is taken in first, or writing the transform back would undo
  // it.
  SyncFromTransform();
  b2Body* b = _native->body;
  b->SetTransform(b->GetPosition(), wrapped * DEG2RAD);
  b->SetAwake(true);
  WriteTransform();
}

Vec2 RigidBody2D::Velocity() const { return _native ? FromB2(_native->body->GetLinearVelocity()) : _velocity; }

void RigidBody2D::SetVelocity(Vec2 velocity) {
  _velocity = velocity;
  if (_native) _native->body->SetLinearVelocity(ToB2(velocity));
}

float RigidBody2D::AngularVelocity() const {
  return _native ? _native->body->GetAngularVelocity() * RAD2DEG : _angularVelocity;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
  _angularVelocity = degreesPerSecond;
  if (_native) _native->body->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

// ---- forces -------------------------------------------------------------------------------------

void RigidBody2D::AddForce(Vec2 force, ForceMode2D mode) {
  // Without a body, or on a kinematic or static one, the force is dropped and not kept for later.
  if (!_native || _native->body->GetType() != b2_dynamicBody) return;
  b2Body* b = _native->body;
  if (mode == ForceMode2D::Force) {
    b->ApplyForceToCenter(ToB2(force), true);
  } else {
    b->ApplyLinearImpulseToCenter(ToB2(force), true);
  }
}

void RigidBody2D::AddRelativeForce(Vec2 force, ForceMode2D mode) {
  if (!_native) return;
  AddForce(FromB2(_native->body->GetWorldVector(ToB2(force))), mode);
}

void RigidBody2D::AddForceAtPosition(Vec2 force, Vec2 worldPosition, ForceMode2D mode) {
  if (!_native || _native->body->GetType() != b2_dynamicBody) return;
  // The turning effect depends on the distance from the centre of mass to the point, so the body
  // must first be where the transform says.
  SyncFromTransform();
  b2Body* b = _native->body;
  if (mode == ForceMode2D::Force) {
    b->ApplyForce(ToB2(force), ToB2(worldPosition), true);
  } else {
    b->ApplyLinearImpulse(ToB2(force), ToB2(worldPosition), true);
  }
}

void RigidBody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!_native || _native->body->GetType() != b2_dynamicBody) return;
  b2Body* b = _native->body;
  if (mode == ForceMode2D::Force) {
    b->ApplyTorque(torque, true);
  } else {
    b->ApplyAngularImpulse(torque, true);
  }
}

void RigidBody2D::MovePosition(Vec2 position) {
  if (!_native || _native->body->GetType() == b2_staticBody) return;
  // Nothing moves yet: the target is stored and the body queued. A second call before the move is
  // carried out replaces the target, and a rotation target is held separately, so both can wait
  // together.
  _moveTarget = position;
  PhysicsWorld2D::Get().QueueMove(*this);
}

void RigidBody2D::MoveRotation(float degrees) {
  if (!_native || _native->body->GetType() == b2_staticBody) return;
  _moveAngle = Mathf::WrapAngle360(degrees);
  PhysicsWorld2D::Get().QueueMove(*this);
}

// ---- conversions --------------------------------------------------------------------------------

Vec2 RigidBody2D::GetPoint(Vec2 worldPoint) const {
  if (!_native) return GetTransform().InverseTransformPoint(worldPoint).xy();
  // The body may lag behind a transform moved since the last sync, and the conversion would then
  // use the old pose.
  SyncFromTransform();
  return FromB2(_native->body->GetLocalPoint(ToB2(worldPoint)));
}

Vec2 RigidBody2D::GetRelativePoint(Vec2 localPoint) const {
  if (!_native) return GetTransform().TransformPoint(localPoint).xy();
  SyncFromTransform();
  return FromB2(_native->body->GetWorldPoint(ToB2(localPoint)));
}

Vec2 RigidBody2D::GetVector(Vec2 worldVector) const {
  if (!_native) return GetTransform().InverseTransformDirection(worldVector).xy();
  SyncFromTransform();
  return FromB2(_native->body->GetLocalVector(ToB2(worldVector)));
}

Vec2 RigidBody2D::GetRelativeVector(Vec2 localVector) const {
  if (!_native) return GetTransform().TransformDirection(localVector).xy();
  SyncFromTransform();
  return FromB2(_native->body->GetWorldVector(ToB2(localVector)));
}

Vec2 RigidBody2D::GetPointVelocity(Vec2 worldPoint) const {
  if (!_native) return _velocity;
  SyncFromTransform();
  // Adds the spin's share to the linear velocity: at 2 radians per second, a point 3 units right
  // of the centre of mass gains (0, 6).
  return FromB2(_native->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

bool RigidBody2D::IsAwake() const { return _native && _native->body->IsAwake(); }
void RigidBody2D::WakeUp() {
  if (_native) _native->body->SetAwake(true);
}
void RigidBody2D::Sleep() {
  if (_native) _native->body->SetAwake(false);
}

}  // namespace engine
