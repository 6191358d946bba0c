// A palette button: a plain colour, the eraser or the mixed colour. Choosing it tells the palette and
// shows the chosen look through the button's animator.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"
#include "game/painting/SelectableType.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace game {

class Selectable : public engine::Behaviour {
  DD_TYPE(Selectable)

 public:
  // Raised when any palette button is chosen.
  static inline engine::Event<Selectable*> OnClick_Selectable;

  game::SelectableType selectableType = game::SelectableType::Color;
  engine::Color color = engine::Color::White();
  engine::Ref<engine::Button> button;

  game::SelectableType SelectableType() const { return selectableType; }
  engine::Color Color() const { return color; }

  void OnWake() override;
  void OnFrame() override;
  void OnDestroyed() override;

  void Select();
  void Deselect();

 private:
  engine::Animator* ButtonAnimator() const;
};

}  // namespace game
