// Holds the one current overlay screen and replaces it on request: the old screen exits (and is
// destroyed when it finished), then the new one enters. Changes are serialised, never dropped.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/core/IScreen.h"

namespace game {

class ScreenManager : public engine::Behaviour {
  DD_TYPE(ScreenManager)
 public:
  static engine::Canvas* Canvas() { return _canvas.Get(); }
  static IScreen* current() { return _current.Get(); }
  static bool IsSettingScreen() { return isSettingScreen; }

  // A copy of the template as a child of the overlay canvas; its T component, or nullptr.
  static engine::SceneObject* Instantiate(const engine::ObjectTemplate& templ);
  template <class T>
  static T* Instantiate(const engine::ObjectTemplate& templ) {
    engine::SceneObject* o = Instantiate(templ);
    return o ? o->GetComponent<T>() : nullptr;
  }

  static engine::Routine SetScreenAsync(engine::Ref<IScreen> screen);
  // Starts SetScreenAsync on the root object without waiting.
  static void SetScreen(engine::Ref<IScreen> screen);
  static bool OnBack();

  void OnFirstFrame() override;

  engine::Ref<engine::Canvas> screenCanvas;

 private:
  static inline engine::Ref<engine::Canvas> _canvas;
  static inline engine::Ref<IScreen> _current;
  static inline bool isSettingScreen = false;
};

}  // namespace game
