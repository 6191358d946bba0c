// The root of a user-interface tree. A root canvas sizes its own rectangle to the screen (divided by
// its scaler's factor) and places it: over the screen in pixels (overlay), in front of a camera at
// its plane distance so that it fills the camera's view (screen space with a camera), or wherever
// its transform says (world space). Canvases are drawn above the world: camera and world canvases
// first, overlay canvases last, each group by sorting order. A canvas inside another canvas is part of
// its root's tree.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class Camera;
class RectTransform;
class SceneObject;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
  DD_TYPE(Canvas)

 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  // For screen space with a camera and world space; none means the main camera.
  Ref<Camera> worldCamera;
  float planeDistance = 100;
  int sortingOrder = 0;

  // The topmost enabled canvas above or on the object.
  static Canvas* RootOf(const SceneObject& object);
  bool IsRoot() const;
  RectTransform& rectTransform() const;
  // Screen pixels per canvas unit: the scaler's factor, 1 without a scaler.
  float scaleFactor() const;
  float referencePixelsPerUnit() const;

  // A screen point on the canvas plane, in world space, and back.
  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec3 world) const;
  // World units per screen pixel on the canvas plane (1 for overlay canvases).
  float WorldUnitsPerPixel() const;

  // Sizes and places a root canvas's rectangle for the current screen and camera.
  void UpdatePlacement();
  // Layout of every canvas now, instead of at the next pointer or drawing pass.
  static void ForceUpdateCanvases();

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // What an orthographic camera shows: the world point at the screen's centre and the world units
  // per screen pixel. False for overlay canvases and when there is no camera.
  struct View {
    Vec3 center;
    float unitsPerPixel = 1;
  };
  bool CameraView(View& view) const;
};

}  // namespace engine
