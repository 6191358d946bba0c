/*
 * Keeps a list of animators without duplicates and advances the enabled ones from a copy of it in
 * each animate pass, so the list itself may change while animators run.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
  Ref<Animator> ref(animator);
  if (std::find(_animators.begin(), _animators.end(), ref) == _animators.end()) _animators.push_back(ref);
}

void AnimatorSystem::Remove(Animator& animator) {
  Ref<Animator> ref(animator);
  std::erase_if(_animators, [&](const Ref<Animator>& a) { return a == ref; });
}

void AnimatorSystem::OnAnimate(float deltaTime) {
  // Animators enabled by another animator's curves start on the next frame.
  auto snapshot = _snapshot.Take();
  snapshot->assign(_animators.begin(), _animators.end());
  for (auto& ref : *snapshot) {
    Animator* a = ref.Get();
    // The copy can still hold an animator that was destroyed or disabled earlier in this pass, so
    // both are tested here, just before its turn.
    if (!a || !a->IsActiveAndEnabled()) continue;
    float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : deltaTime;
    Runtime::Guard(*a, "Animator", [a, dt] { a->Advance(dt); });
  }
  std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
