// The roof sensor of a car on a distance course: while it touches the ground the car lies on its roof,
// and unless it rolls back within a few seconds the course is lost.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class GameManagers;

class DeadTrigger : public engine::Behaviour {
  DD_TYPE(DeadTrigger)
 public:
  static inline const std::string GROUND_TAG = "Ground";

  void OnFirstFrame() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  void OnTriggerEnd(engine::Collider2D& other) override;

  engine::Ref<GameManagers> manager;
  bool enter = false;
};

}  // namespace game
