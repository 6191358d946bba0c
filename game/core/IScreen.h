// Base of every overlay screen: enters over the overlay canvas, exits when replaced, and may keep the
// application's back action for itself.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace game {

class IScreen : public engine::Behaviour {
 public:
  // Attaches and shows the screen, sets IsActive and may play an entrance; the manager waits for it.
  virtual engine::Routine OnEnter(engine::Ref<IScreen> prev, engine::Ref<engine::Canvas> canvas) = 0;
  // Plays the exit and clears IsActive when the screen is to be destroyed; the manager waits for it.
  virtual engine::Routine OnExit(engine::Ref<IScreen> next) = 0;
  // True: the screen handled the back action and the scene stays.
  virtual bool OnBack() = 0;

  bool IsActive() const { return _isActive; }

 protected:
  void SetIsActive(bool active) { _isActive = active; }
  std::string Id;

  // Registers the fields every screen shares.
  template <class T>
  static void DescribeScreen(engine::TypeBuilder<T>& t) {
    t.Field("Id", &IScreen::Id);
  }

 private:
  bool _isActive = false;
};

}  // namespace game
