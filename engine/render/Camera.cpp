/*
 * Converts points between world, viewport (0..1 across the view) and screen pixels, and keeps the
 * camera listed with the RenderSystem while it is enabled. Screen conversions go through viewport
 * space, so the pixel size enters only there and in the default aspect. That size comes from the
 * target texture if set, otherwise from the platform's screen.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

DD_REGISTER_ENUM(CameraClearFlags, {"SolidColor", CameraClearFlags::SolidColor}, {"Depth", CameraClearFlags::Depth},
                 {"Nothing", CameraClearFlags::Nothing})
DD_REGISTER_COMPONENT(Camera)
void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("targetTexture", &Camera::targetTexture);
}

Camera* Camera::Main() {
  if (!Runtime::Exists()) return nullptr;
  RenderSystem* s = Runtime::Get().FindSystem<RenderSystem>();
  return s ? s->MainCamera() : nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  if (!Runtime::Exists()) return {};
  RenderSystem* s = Runtime::Get().FindSystem<RenderSystem>();
  return s ? s->Cameras() : std::vector<Camera*>{};
}

void Camera::OnEnabled() { Runtime::Get().System<RenderSystem>().AddCamera(this); }

// Looks the system up without requiring it, so disabling a camera when there is no render system
// does nothing.
void Camera::OnDisabled() {
  if (RenderSystem* s = Runtime::Get().FindSystem<RenderSystem>()) s->RemoveCamera(this);
}

// Screen sides are raised to at least 1, and 1 x 1 stands in without a runtime, so the divisions
// by this size stay finite.
Vec2 Camera::PixelSize() const {
  if (targetTexture) return {static_cast<float>(targetTexture->Width()), static_cast<float>(targetTexture->Height())};
  if (!Runtime::Exists()) return {1, 1};
  Vec2 s = Runtime::Get().GetPlatform().ScreenSize();
  return {std::max(1.0f, s.x), std::max(1.0f, s.y)};
}

float Camera::Aspect() const {
  if (_aspect) return *_aspect;
  Vec2 s = PixelSize();
  return s.x / s.y;
}

// Zero, negative and NaN values are ignored and leave the aspect as it was. An accepted one
// outlives screen resizes until ResetAspect.
void Camera::SetAspect(float aspect) {
  if (aspect > 0) _aspect = aspect;
}

void Camera::ResetAspect() { _aspect.reset(); }

int Camera::PixelWidth() const { return static_cast<int>(PixelSize().x); }
int Camera::PixelHeight() const { return static_cast<int>(PixelSize().y); }

// Only the position counts, not rotation: at size 5 and aspect 2 the result is 20 wide and 10
// high.
Rect Camera::WorldRect() const {
  Vec3 p = GetTransform().position();
  float halfW = orthographicSize * Aspect();
  return {p.x - halfW, p.y - orthographicSize, 2 * halfW, 2 * orthographicSize};
}

// The scale is fixed at 1 so that a scaled camera object does not change what is shown.
Mat4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  return Mat4::TRS(t.position(), t.rotation(), {1, 1, 1}).Inverse();
}

// With size 5 and aspect 2, a point 5 units right of the camera gives (5 / 10 + 1) * 0.5 = 0.75. A
// zero size is replaced by a tiny one to avoid dividing by zero.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 c = WorldToCameraMatrix().MultiplyPoint(world);
  float h = orthographicSize != 0 ? orthographicSize : 1e-6f;
  return {(c.x / (h * Aspect()) + 1) * 0.5f, (c.y / h + 1) * 0.5f, c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  Vec3 c{(viewport.x * 2 - 1) * orthographicSize * Aspect(), (viewport.y * 2 - 1) * orthographicSize, viewport.z};
  const Transform& t = GetTransform();
  return t.position() + t.rotation() * c;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  Vec2 s = PixelSize();
  return {screen.x / s.x, screen.y / s.y, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  Vec2 s = PixelSize();
  return {viewport.x * s.x, viewport.y * s.y, viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// The near distance passes through both conversions as z. The direction is the same for every
// screen point, as the projection is orthographic.
Ray Camera::ScreenPointToRay(Vec3 screen) const {
  Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  return {origin, GetTransform().rotation() * Vec3{0, 0, 1}};
}

}  // namespace engine
