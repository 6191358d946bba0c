// An orthographic camera: it shows orthographicSize world units above and below its position, and
// as much to the sides as the aspect (width over height of the screen, or of its target texture)
// allows, so resizing the window keeps the half-height. The camera sits in front of the scene plane
// (z = -15 looks at z = 0 from 15 units away). Screen points are in pixels from the bottom-left
// corner, as Input reports them; their z is the distance in front of the camera.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class RenderTexture;

// SolidColor clears to the background colour before drawing; Depth and Nothing draw over what is there.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera final : public Component {
  DD_TYPE(Camera)

 public:
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

  float orthographicSize = 5;  // half of the visible height, in world units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn (bit n = layer n)
  float depth = 0;                     // cameras draw in ascending depth
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // When set, the camera draws into this texture every frame instead of onto the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled camera tagged "MainCamera", or else the first enabled camera (hierarchy order);
  // nullptr when there is none.
  static Camera* Main();
  // Every enabled camera, in hierarchy order.
  static std::vector<Camera*> AllCameras();

  // Width over height of what it draws, unless fixed with SetAspect.
  float Aspect() const;
  void SetAspect(float aspect);
  void ResetAspect();
  int PixelWidth() const;
  int PixelHeight() const;
  // The world rectangle it shows on the scene plane (width 2 * aspect * orthographicSize).
  Rect WorldRect() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // Starts on the near plane under the screen point and runs along the view direction.
  Ray ScreenPointToRay(Vec3 screen) const;
  // World to camera space: camera at the origin, x right, y up, z the distance in front.
  Mat4 WorldToCameraMatrix() const;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Vec2 PixelSize() const;
  std::optional<float> _aspect;
};

}  // namespace engine
