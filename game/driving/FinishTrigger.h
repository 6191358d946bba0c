// The finish zone of a distance course: a 3D trigger volume that shows the finish menu when the
// player's car enters it.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/ITriggerHandler3D.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class FinishTrigger : public engine::Behaviour, public engine::ITriggerHandler3D {
  DD_TYPE(FinishTrigger)
 public:
  static inline const std::string PLAYER_TAG = "Player";

  void OnTriggerBegin3D(engine::BoxCollider3D& other) override;

  engine::Ref<engine::SceneObject> finishMenu;
};

}  // namespace game
