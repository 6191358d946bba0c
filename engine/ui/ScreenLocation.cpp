/*
 * Finds an object's place on the screen by one of two routes: its rectangle through the root
 * canvas, or its position through the main camera. A rect transform on no canvas takes the camera
 * route.
 */
#include "engine/ui/ScreenLocation.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Vec2> ScreenLocation::Of(const SceneObject& object) {
  if (auto* rect = dynamic_cast<RectTransform*>(&object.GetTransform())) {
    if (Canvas* canvas = Canvas::RootOf(object)) {
      Canvas::ForceUpdateCanvases();
      auto corners = rect->WorldCorners();
      // Opposite corners average to the centre, wherever the pivot lies.
      return canvas->WorldToScreen((corners[0] + corners[2]) * 0.5f);
    }
  }
  Camera* camera = Camera::Main();
  if (!camera) return std::nullopt;
  return camera->WorldToScreenPoint(object.GetTransform().position()).xy();
}

}  // namespace engine
