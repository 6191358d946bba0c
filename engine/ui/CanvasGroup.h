// Fades and switches a whole user-interface subtree: its alpha multiplies the alpha of everything
// below, and it can make the subtree non-interactable or let pointer hits pass through it.
// A group that ignores parent groups starts the product afresh.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
  DD_TYPE(CanvasGroup)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined effect of the enabled groups on an object and its ancestors.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect On(const SceneObject& object);
};

}  // namespace engine
