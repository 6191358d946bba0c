// Base of the controls a child presses (buttons, sliders): whether it can be used, its look in each
// state (normal, highlighted under a pointer, pressed, selected after a press, disabled) shown by a
// tint on a target graphic or by animator triggers, and the pointer bookkeeping behind the states.
// A control is usable while it is interactable and every canvas group above it is.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/AnimationTriggers.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

class Graphic;

class Control : public Behaviour,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerEnterHandler,
                public IPointerExitHandler {
  DD_TYPE(Control)

 public:
  enum class Transition { None, ColorTint, Animation };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // none: the graphic on the same object
  ColorBlock colors;
  AnimationTriggers animationTriggers;

  bool IsInteractable() const;
  State CurrentState() const;
  bool IsSelected() const;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 protected:
  // Shows the state; instant skips the tint's fade.
  virtual void DoStateTransition(State state, bool instant);
  void Evaluate(bool instant = false);

 private:
  Graphic* Target() const;
  void Trigger(const std::string& name);

  bool _pointerInside = false;
  bool _pointerDown = false;
  State _shown = State::Normal;
};

}  // namespace engine
