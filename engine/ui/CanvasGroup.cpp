/*
 * Multiplies the alphas and combines the switches of the enabled groups met on the way up from an
 * object, computed afresh on each call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

DD_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::On(const SceneObject& object) {
  Effect e;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    o->EachComponent<CanvasGroup>([&](const CanvasGroup& g) {
      if (!g.IsEnabled()) return;
      e.alpha *= g.alpha;
      e.interactable = e.interactable && g.interactable;
      e.blocksRaycasts = e.blocksRaycasts && g.blocksRaycasts;
      // The walk ends after this object, so its other groups still count. With alpha 0.5 here and
      // 0.5 on the parent the result is 0.25, or 0.5 when this group ignores its parents.
      stop = stop || g.ignoreParentGroups;
    });
    if (stop) break;
  }
  return e;
}

}  // namespace engine
