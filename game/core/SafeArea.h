// The safe area: the part of the screen that no notch, rounded corner or system bar covers.
// SafeAreaDetection watches the platform's safe area and announces changes; SafeAreaPanel keeps a
// user-interface panel's top edge inside it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

class SafeAreaDetection : public engine::Behaviour {
  DD_TYPE(SafeAreaDetection)
 public:
  // Raised with the new safe area (screen pixels, origin bottom left) whenever it changes.
  static inline engine::Event<engine::Rect> OnSafeAreaChanged;
  // The platform's safe area now; the whole screen while no engine runs.
  static engine::Rect Current();

  void OnWake() override;
  void OnPhysicsStep() override;

  engine::Rect safeArea;
};

class SafeAreaPanel : public engine::Behaviour {
  DD_TYPE(SafeAreaPanel)
 public:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  // Moves the top of the panel's anchor box to the top of the safe area.
  void Refresh(engine::Rect area);

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace game
