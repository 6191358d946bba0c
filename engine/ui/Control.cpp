/*
 * Derives a control's state from a few inputs and shows it when it changes. The pointer handlers
 * only set or clear two flags and call Evaluate, which compares CurrentState with the state shown
 * last and hands a difference to DoStateTransition. The selection is not stored here but read from
 * the EventSystem, and usability also depends on canvas groups, so OnFrame evaluates again to
 * catch changes that bring no event.
 */
#include "engine/ui/Control.h"

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

DD_REGISTER_RECORD(ColorBlock)
DD_REGISTER_RECORD(AnimationTriggers)
DD_REGISTER_ENUM(Control::Transition, {"None", Control::Transition::None},
                 {"ColorTint", Control::Transition::ColorTint}, {"Animation", Control::Transition::Animation})
DD_REGISTER_COMPONENT(Control)

void ColorBlock::Describe(TypeBuilder<ColorBlock>& t) {
  t.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
}

void AnimationTriggers::Describe(TypeBuilder<AnimationTriggers>& t) {
  t.Field("normalTrigger", &AnimationTriggers::normalTrigger)
      .Field("highlightedTrigger", &AnimationTriggers::highlightedTrigger)
      .Field("pressedTrigger", &AnimationTriggers::pressedTrigger)
      .Field("selectedTrigger", &AnimationTriggers::selectedTrigger)
      .Field("disabledTrigger", &AnimationTriggers::disabledTrigger);
}

void Control::Describe(TypeBuilder<Control>& t) {
  t.Field("interactable", &Control::interactable)
      .Field("transition", &Control::transition)
      .Field("targetGraphic", &Control::targetGraphic)
      .Field("colors", &Control::colors)
      .Field("animationTriggers", &Control::animationTriggers);
}

bool Control::IsInteractable() const { return interactable && CanvasGroup::On(Owner()).interactable; }

bool Control::IsSelected() const {
  // Without a runtime or an event system nothing counts as selected; FindSystem's result is tested
  // for null here.
  auto* events = Runtime::Exists() ? Runtime::Get().FindSystem<EventSystem>() : nullptr;
  return events && events->CurrentSelected() == &Owner();
}

Control::State Control::CurrentState() const {
  // The order is the priority: a disabled control shows no press, and a held one shows Pressed
  // even though the press has also selected it. Sliding off while holding falls back to Selected,
  // and sliding back on gives Pressed again.
  if (!IsInteractable()) return State::Disabled;
  if (_pointerDown && _pointerInside) return State::Pressed;
  if (IsSelected()) return State::Selected;
  if (_pointerInside) return State::Highlighted;
  return State::Normal;
}

Graphic* Control::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  // The graphic on the same object stands in only when no target was ever assigned. A target that
  // is set but no longer resolves gives null, so the tint does not jump to another graphic.
  return targetGraphic.IsSet() ? nullptr : GetComponent<Graphic>();
}

void Control::Trigger(const std::string& name) {
  auto* animator = GetComponent<Animator>();
  if (!animator || !animator->IsActiveAndEnabled() || !animator->data) return;
  // Only the newest state's trigger stays set, so no stale state is queued behind it.
  for (const std::string* t :
       {&animationTriggers.normalTrigger, &animationTriggers.highlightedTrigger, &animationTriggers.pressedTrigger,
        &animationTriggers.selectedTrigger, &animationTriggers.disabledTrigger})
    if (animator->HasParameter(*t)) animator->ResetTrigger(*t);
  // Parameters the animator does not have are skipped, so a controller may leave out some of the
  // states.
  if (animator->HasParameter(name)) animator->SetTrigger(name);
}

void Control::DoStateTransition(State state, bool instant) {
  // Recorded before anything is shown, so a missing graphic or animator does not make Evaluate
  // repeat the transition every frame.
  _shown = state;
  switch (transition) {
    case Transition::None: return;
    case Transition::ColorTint: {
      Graphic* g = Target();
      if (!g) return;
      Color c = state == State::Disabled      ? colors.disabledColor
                : state == State::Pressed     ? colors.pressedColor
                : state == State::Selected    ? colors.selectedColor
                : state == State::Highlighted ? colors.highlightedColor
                                              : colors.normalColor;
      g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration);
      return;
    }
    case Transition::Animation: {
      const AnimationTriggers& a = animationTriggers;
      Trigger(state == State::Disabled      ? a.disabledTrigger
              : state == State::Pressed     ? a.pressedTrigger
              : state == State::Selected    ? a.selectedTrigger
              : state == State::Highlighted ? a.highlightedTrigger
                                            : a.normalTrigger);
      return;
    }
  }
}

void Control::Evaluate(bool instant) {
  State s = CurrentState();
  // An instant call goes through even when the state is unchanged, which lets OnEnabled apply the
  // Normal look although _shown already starts as Normal.
  if (s != _shown || instant) DoStateTransition(s, instant);
}

void Control::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) EventSystem::Get().SetSelected(&Owner());
  // Set even when the control is not interactable, so one that becomes usable while still held
  // shows Pressed.
  _pointerDown = true;
  Evaluate();
}

void Control::OnPointerUp(const PointerEventData&) {
  _pointerDown = false;
  Evaluate();
}

void Control::OnPointerEnter(const PointerEventData&) {
  _pointerInside = true;
  Evaluate();
}

void Control::OnPointerExit(const PointerEventData&) {
  _pointerInside = false;
  Evaluate();
}

void Control::OnEnabled() { Evaluate(true); }

void Control::OnDisabled() {
  // Both flags are cleared, so the control does not come back highlighted or pressed from before
  // it was disabled.
  _pointerInside = _pointerDown = false;
  if (IsSelected()) EventSystem::Get().SetSelected(nullptr);
  // Normal is passed directly rather than through Evaluate, which could pick Disabled because of a
  // switched-off flag or canvas group.
  DoStateTransition(State::Normal, true);
}

// The state also changes without pointer events (interactable switched, a canvas group above, the
// selection moving elsewhere).
void Control::OnFrame() { Evaluate(); }

}  // namespace engine
