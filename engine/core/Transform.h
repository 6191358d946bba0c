// Placement of a scene object: local position, Euler angles (z turns in the scene plane) and scale,
// composed with the parent's placement.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Vec3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p);
  // Euler angles in degrees, kept as set (x and y survive even in a 2D scene).
  Vec3 localEulerAngles() const { return _localEuler; }
  void SetLocalEulerAngles(Vec3 e);
  Quat localRotation() const { return Quat::Euler(_localEuler); }
  void SetLocalRotation(Quat q);
  Vec3 localScale() const { return _localScale; }
  void SetLocalScale(Vec3 s);

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 e);
  Vec3 lossyScale() const;

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().MultiplyPoint(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  // Turns about the view axis by degrees.
  void RotateZ(float degrees);

  // Hierarchy, forwarded to the scene object.
  Transform* Parent() const;
  void SetParent(Transform* parent, bool keepWorldPlacement = true);
  int ChildCount() const;
  Transform& GetChild(int index) const;
  Transform* Find(const std::string& path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Called when this transform or a parent moved (derived classes such as rect transforms listen).
  uint64_t Version() const { return _version; }

 protected:
  virtual void OnPlacementChanged() {}

 private:
  friend class SceneObject;
  void Touch();
  Vec3 _localPosition{};
  Vec3 _localEuler{};
  Vec3 _localScale{1, 1, 1};
  uint64_t _version = 0;
};

}  // namespace engine
