/*
 * Stores placement relative to the parent and works out world values on each read by recursing up
 * the parents, with nothing cached. World setters convert into the parent's space and then use the
 * local setters, so changes end in Touch. The hierarchy itself lives in the owning SceneObject, to
 * which parent, child and sibling calls are forwarded.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

void Transform::Touch() {
  // Raised first, so OnPlacementChanged already sees the new version.
  ++_version;
  OnPlacementChanged();
}

void Transform::SetLocalPosition(Vec3 p) {
  _localPosition = p;
  Touch();
}
void Transform::SetLocalEulerAngles(Vec3 e) {
  _localEuler = e;
  Touch();
}
void Transform::SetLocalRotation(Quat q) {
  _localEuler = q.EulerAngles();
  Touch();
}
void Transform::SetLocalScale(Vec3 s) {
  _localScale = s;
  Touch();
}

Transform* Transform::Parent() const {
  SceneObject* p = Owner().Parent();
  return p ? &p->GetTransform() : nullptr;
}

Mat4 Transform::LocalToWorld() const {
  Mat4 local = Mat4::TRS(_localPosition, localRotation(), _localScale);
  Transform* p = Parent();
  return p ? p->LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
  Transform* p = Parent();
  return p ? p->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 pos) {
  Transform* p = Parent();
  SetLocalPosition(p ? p->InverseTransformPoint(pos) : pos);
}

Quat Transform::rotation() const {
  Transform* p = Parent();
  return p ? p->rotation() * localRotation() : localRotation();
}

void Transform::SetRotation(Quat q) {
  Transform* p = Parent();
  // Since world is parent times local, local is the parent's inverse times world; the order of the
  // factors matters.
  SetLocalRotation(p ? p->rotation().Inverse() * q : q);
}

Vec3 Transform::eulerAngles() const {
  // A root's stored angles are its world angles, so they skip the quaternion round trip, which may
  // return a different but equivalent triple.
  if (!Parent())
    return {Mathf::WrapAngle360(_localEuler.x), Mathf::WrapAngle360(_localEuler.y),
            Mathf::WrapAngle360(_localEuler.z)};
  return rotation().EulerAngles();
}

void Transform::SetEulerAngles(Vec3 e) {
  if (!Parent()) {
    SetLocalEulerAngles(e);
    return;
  }
  SetRotation(Quat::Euler(e));
}

Vec3 Transform::lossyScale() const {
  Transform* p = Parent();
  // Multiplied per axis: local 3 under a parent scale of 2 reads 6.
  return p ? Vec3::Scale(p->lossyScale(), _localScale) : _localScale;
}

void Transform::RotateZ(float degrees) {
  // Adds to the stored angle without wrapping, so repeated turns can exceed 360.
  _localEuler.z += degrees;
  Touch();
}

void Transform::SetParent(Transform* parent, bool keep) { Owner().SetParent(parent ? &parent->Owner() : nullptr, keep); }
int Transform::ChildCount() const { return Owner().ChildCount(); }
Transform& Transform::GetChild(int index) const { return Owner().GetChild(index).GetTransform(); }
Transform* Transform::Find(const std::string& path) const {
  SceneObject* o = Owner().Find(path);
  return o ? &o->GetTransform() : nullptr;
}
int Transform::SiblingIndex() const { return Owner().SiblingIndex(); }
void Transform::SetSiblingIndex(int index) { Owner().SetSiblingIndex(index); }
// The huge index is clamped by SetSiblingIndex: among four siblings it becomes 3.
void Transform::SetAsLastSibling() { Owner().SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { Owner().SetSiblingIndex(0); }

}  // namespace engine
