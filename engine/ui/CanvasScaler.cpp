/*
 * Works out how many screen pixels one canvas unit takes, either as a fixed factor or from the
 * ratios of the screen to the reference resolution. ScaleFactorFor reads only the settings and the
 * given size, so it keeps no state between calls.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

DD_REGISTER_ENUM(CanvasScaler::ScaleMode, {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                 {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize})
DD_REGISTER_ENUM(CanvasScaler::ScreenMatchMode,
                 {"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                 {"Expand", CanvasScaler::ScreenMatchMode::Expand}, {"Shrink", CanvasScaler::ScreenMatchMode::Shrink})
DD_REGISTER_COMPONENT(CanvasScaler)

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  // A zero or negative side would mean dividing by zero or taking the logarithm of a non-positive
  // number, so the canvas stays unscaled.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float w = screen.x / referenceResolution.x;
  float h = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    // For a 1600x900 screen and an 800x600 reference, w is 2 and h is 1.5: Expand takes 1.5,
    // Shrink takes 2.
    case ScreenMatchMode::Expand: return std::min(w, h);
    case ScreenMatchMode::Shrink: return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blending on a log scale treats halving and doubling the same way.
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // With w 2, h 0.5 and m 0.5 the logarithms 1 and -1 cancel out and the factor is 1; a plain
  // average would give 1.25.
  return std::pow(2.0f, std::log2(w) * (1 - m) + std::log2(h) * m);
}

}  // namespace engine
