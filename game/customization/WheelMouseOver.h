// Put on each of the car's wheels while it is being customised: a wheel icon dragged over the wheel
// makes it the drop target and shows it see-through.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class WheelMouseOver : public engine::Behaviour {
  DD_TYPE(WheelMouseOver)
 public:
  static constexpr float SELECTED_ALPHA = 0.4f;
  // A wheel is the current drop target, and which.
  static inline bool ISMOUSEOVERONWHEEL = false;
  static inline engine::Ref<engine::SceneObject> WheelObject;

  void OnFirstFrame() override;
  void OnPointerHoverEnter() override;
  void OnPointerHoverOver() override;
  void OnPointerHoverExit() override;
  void SelectObject();
  void DeSelectObject();

 private:
  static bool WheelBeingDragged();
  void Tint(float alpha);

  engine::Ref<engine::SpriteRenderer> _rend;
};

}  // namespace game
