// The colouring palette: its buttons write the colour and eraser flag of a brush, one button shows as
// chosen, and the mixed colour drifts the brush through a list of colours while a finger (or, on a
// desktop, the mouse) drags.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class Brush;
class Selectable;

class ColorSelectionScreen : public engine::Behaviour {
  DD_TYPE(ColorSelectionScreen)

 public:
  // A finger has to travel more than this many screen pixels from where a colour step began before the
  // mixed colour moves on.
  static constexpr float MIXED_COLOR_MIN_DISTANCE = 100;
  // A colour shows clearly on a white picture from this contrast ratio against white on (1 is none).
  static constexpr float MIN_CONTRAST_ON_WHITE = 1.8f;
  static bool ShowsOnWhite(engine::Color c);

  float mixedColorChangeTime = 1;
  engine::Ref<Selectable> intiallySelected;
  std::shared_ptr<Brush> brush;
  std::vector<engine::Color> mixedColors;
  std::vector<engine::Ref<Selectable>> selectables;
  engine::Vec3 initialMousePosition;
  engine::Color prevBrushColor, nextBrushColor;
  engine::Touch touch;
  float colorLerpDelta = 0;
  float distance = 0;
  bool isMixedColorMode = false;
  int32_t currentMixedColorIndex = -1;

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  void ChangeBrush(Selectable* selectable);
  // The next colour of the cycle, wrapping after the last. With no colours listed the brush keeps the
  // colour it has.
  engine::Color GetMixedColor();

 private:
  // Fills `touch` from the primary pointer; false while it is up.
  bool ReadPointer();
  void ChangeBrushColor(Selectable& selectable);
  void UpdateSelectionUI(Selectable& selectable);
  void StartColorStep();
  void AdvanceColorStep();

  // The mouse's position in the previous frame while its button was held.
  std::optional<engine::Vec2> _lastMousePosition;
};

}  // namespace game
