#include "game/painting/ColorSelectionScreen.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/painting/Brush.h"
#include "game/painting/Selectable.h"

namespace game {

DD_REGISTER_COMPONENT(ColorSelectionScreen)

void ColorSelectionScreen::Describe(engine::TypeBuilder<ColorSelectionScreen>& t) {
  t.Field("mixedColorChangeTime", &ColorSelectionScreen::mixedColorChangeTime)
      .Field("intiallySelected", &ColorSelectionScreen::intiallySelected)
      .Field("brush", &ColorSelectionScreen::brush)
      .Field("mixedColors", &ColorSelectionScreen::mixedColors);
}

void ColorSelectionScreen::OnWake() {
  // One before the first entry, because GetMixedColor advances before it reads.
  currentMixedColorIndex = -1;
  // Cleared first so that waking again would not list the buttons twice.
  selectables.clear();
  for (Selectable* s : Owner().GetComponentsInChildren<Selectable>()) selectables.emplace_back(s);
}

// The event belongs to the Selectable class, not to a single button, so one subscription hears
// them all. It has to be paired with the removal in OnDisabled, or a disabled palette would go on
// changing the brush.
void ColorSelectionScreen::OnEnabled() { Selectable::OnClick_Selectable.Add(this, &ColorSelectionScreen::ChangeBrush); }

void ColorSelectionScreen::OnDisabled() {
  Selectable::OnClick_Selectable.Remove(this, &ColorSelectionScreen::ChangeBrush);
}

void ColorSelectionScreen::OnFirstFrame() {
  Selectable* first = intiallySelected.Get();
  if (!first) {
    engine::Log::Write("ColorSelectionScreen: no initially selected button on ", Owner().Path());
    return;
  }
  // Goes through the same two steps as a click, so the brush and the buttons agree before the
  // first touch.
  ChangeBrushColor(*first);
  UpdateSelectionUI(*first);
  // ChangeBrush never calls Select on the button it receives. No click has happened here, so the
  // button has to be selected directly.
  first->Select();
}

void ColorSelectionScreen::ChangeBrush(Selectable* selectable) {
  if (!selectable) return;
  ChangeBrushColor(*selectable);
  UpdateSelectionUI(*selectable);
}

void ColorSelectionScreen::ChangeBrushColor(Selectable& selectable) {
  // Without a brush the mode does not change either, but the callers still update the buttons.
  if (!brush) return;
  switch (selectable.SelectableType()) {
    case game::SelectableType::Color:
      isMixedColorMode = false;
      brush->SetUseEraser(0);
      brush->SetBrushColor(selectable.Color());
      break;
    case game::SelectableType::Eraser:
      isMixedColorMode = false;
      brush->SetUseEraser(1);
      brush->SetBrushColor(engine::Color::White());
      break;
    case game::SelectableType::MixedColor:
      // The colour changes with the next touch.
      isMixedColorMode = true;
      // The brush keeps its colour for now, and that colour becomes the start of the first blend.
      brush->SetUseEraser(0);
      break;
  }
}

void ColorSelectionScreen::UpdateSelectionUI(Selectable& selectable) {
  for (auto& s : selectables) {
    if (s && s.Get() != &selectable) s->Deselect();
  }
}

// The first touch; on a desktop without touches the mouse, read as a touch of the primary pointer, so
// the mixed colour works there too.
bool ColorSelectionScreen::ReadPointer() {
  // Real touches come first; the mouse is read only when there are none.
  if (engine::Input::touchCount() > 0) {
    touch = engine::Input::GetTouch(0);
    return true;
  }
  bool pressed = engine::Input::GetMouseButtonDown(0);
  if (!pressed && !engine::Input::GetMouseButton(0)) {
    // Forgotten on release, so the next press does not measure its movement from the end of the
    // previous drag.
    _lastMousePosition.reset();
    return false;
  }
  engine::Vec2 at = engine::Input::mousePosition();
  touch = engine::Touch{};
  touch.position = at;
  touch.deltaPosition = _lastMousePosition ? at - *_lastMousePosition : engine::Vec2{};
  if (pressed) {
    touch.phase = engine::TouchPhase::Began;
  } else {
    touch.phase = at == *_lastMousePosition ? engine::TouchPhase::Stationary : engine::TouchPhase::Moved;
  }
  _lastMousePosition = at;
  return true;
}

void ColorSelectionScreen::OnFrame() {
  // ReadPointer stands first because it must run in every mode: it keeps the last mouse position
  // up to date, and a test placed before it would cut it off.
  if (!ReadPointer() || !isMixedColorMode || !brush) return;
  if (touch.phase == engine::TouchPhase::Began) {
    StartColorStep();
  } else if (touch.phase == engine::TouchPhase::Moved) {
    // The straight distance from where the step began, not the length of the path, so circling
    // close to the start does not change the colour. At exactly 100 pixels nothing happens yet.
    distance = engine::Vec2::Distance(touch.position, initialMousePosition.xy());
    if (distance > MIXED_COLOR_MIN_DISTANCE) AdvanceColorStep();
  }
}

void ColorSelectionScreen::StartColorStep() {
  colorLerpDelta = 0;
  distance = 0;
  initialMousePosition = engine::Vec3(touch.position);
  prevBrushColor = brush->BrushColor();
  nextBrushColor = GetMixedColor();
  // A blend out of a colour that hardly shows on the white picture (the eraser's white, chosen just
  // before) would paint pale, near-invisible strokes: the stroke starts at the target instead and blends
  // on to the colour after it.
  if (!ShowsOnWhite(prevBrushColor) && ShowsOnWhite(nextBrushColor)) {
    prevBrushColor = nextBrushColor;
    brush->SetBrushColor(prevBrushColor);
    nextBrushColor = GetMixedColor();
  }
  // A target equal to the colour the brush has would show nothing for a whole step: the child sees a
  // change from the first drag on.
  for (size_t tries = 1; nextBrushColor == prevBrushColor && tries < mixedColors.size(); ++tries)
    nextBrushColor = GetMixedColor();
}

bool ColorSelectionScreen::ShowsOnWhite(engine::Color c) {
  // The contrast ratio of the colour's relative luminance against white's.
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  float luminance = 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  return 1.05f / (luminance + 0.05f) >= MIN_CONTRAST_ON_WHITE;
}

void ColorSelectionScreen::AdvanceColorStep() {
  // Time counts only in frames where the pointer moves beyond the threshold. At 0.02 seconds a
  // frame and a change time of 1, a step takes about 50 such frames; a change time of zero or less
  // finishes it in one.
  colorLerpDelta += mixedColorChangeTime > 0 ? engine::Time::deltaTime() / mixedColorChangeTime : 1.0f;
  if (colorLerpDelta >= 1) {
    // Exactly the target, not a blend that rounding leaves a hair short of it.
    brush->SetBrushColor(nextBrushColor);
    // Resets the starting point as well, so the pointer has to travel the minimum distance again
    // before the next colour begins to show.
    StartColorStep();
    return;
  }
  brush->SetBrushColor(engine::Color::Lerp(prevBrushColor, nextBrushColor, engine::Mathf::Clamp01(colorLerpDelta)));
}

engine::Color ColorSelectionScreen::GetMixedColor() {
  if (mixedColors.empty()) return brush ? brush->BrushColor() : engine::Color::White();
  currentMixedColorIndex += 1;
  // Wraps to the start: with three colours the calls give entries 0, 1, 2 and then 0 again.
  if (currentMixedColorIndex >= static_cast<int32_t>(mixedColors.size())) currentMixedColorIndex = 0;
  return mixedColors[currentMixedColorIndex];
}

}  // namespace game
