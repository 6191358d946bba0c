// Scales a root canvas so that a layout made for a reference resolution fits every screen: the canvas
// keeps the reference size along the matched dimension (or a blend of both, on a logarithmic scale),
// and grows or shrinks along the other with the screen's aspect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class CanvasScaler : public Component {
  DD_TYPE(CanvasScaler)

 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vec2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0: match width, 1: match height
  float referencePixelsPerUnit = 100;

  // Screen pixels per canvas unit for a screen of the given size.
  float ScaleFactorFor(Vec2 screen) const;
};

}  // namespace engine
