/*
 * Forwards a button's click to the listeners of a static event shared by the palette buttons, and
 * shows the choice through two animator triggers. Select and Deselect set the triggers, and
 * OnFrame clears each one once its state is reached.
 */
#include "game/painting/Selectable.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodRegistry.h"

namespace game {

DD_REGISTER_COMPONENT(Selectable)
DD_REGISTER_METHOD(Selectable, Select)

void Selectable::Describe(engine::TypeBuilder<Selectable>& t) {
  t.Field("selectableType", &Selectable::selectableType).Field("color", &Selectable::color);
}

void Selectable::OnWake() {
  button = GetComponent<engine::Button>();
  if (engine::Button* b = button.Get()) b->onClick.AddListener(this, &Selectable::Select);
}

void Selectable::OnDestroyed() {
  if (engine::Button* b = button.Get()) b->onClick.RemoveListener(this, &Selectable::Select);
}

// Returns the animator only if it has both parameters, so callers can set or reset either trigger
// after a single null check.
engine::Animator* Selectable::ButtonAnimator() const {
  engine::Button* b = button.Get();
  auto* animator = b ? b->GetComponent<engine::Animator>() : nullptr;
  // A button without the chosen look simply shows none.
  return animator && animator->data && animator->HasParameter("Pressed") && animator->HasParameter("Normal") ? animator
                                                                                                             : nullptr;
}

void Selectable::Select() {
  // Listeners run before the trigger is set, so a Deselect they call on this button comes ahead of
  // "Pressed".
  if (OnClick_Selectable.HasListeners()) OnClick_Selectable.Invoke(this);
  if (engine::Animator* a = ButtonAnimator()) a->SetTrigger("Pressed");
}

void Selectable::Deselect() {
  if (engine::Animator* a = ButtonAnimator()) a->SetTrigger("Normal");
}

void Selectable::OnFrame() {
  // A trigger that has done its work is cleared, so no stale one fires a transition later.
  engine::Animator* a = ButtonAnimator();
  if (!a) return;
  // Reset only inside the matching state; a trigger still waiting for its transition is kept.
  if (a->IsInState("Normal")) a->ResetTrigger("Normal");
  if (a->IsInState("Pressed")) a->ResetTrigger("Pressed");
}

}  // namespace game
