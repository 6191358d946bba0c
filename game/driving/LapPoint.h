// A course marker: the START marker gives the car's spawn point, a MINIGAME marker stops the drive for a
// mini-game, the END marker finishes the level and brings up the game-over screen. Each fires once.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "game/driving/LapPointType.h"

namespace game {

class LapPoint : public engine::Behaviour {
  DD_TYPE(LapPoint)
 public:
  // How long after a mini-game starts the car is put back on the course.
  static constexpr float MINIGAME_CAR_MOVE_DELAY = 3;

  void OnWake() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  // START with a spawn object: where the car is placed; otherwise the origin.
  engine::Vec3 GetStartPoint() const;

  LapPointType type = LapPointType::START;
  engine::Ref<engine::Transform> carSpawnPos;
  std::shared_ptr<engine::ObjectTemplate> miniGameScript;

 private:
  engine::Routine MoveCarAfterMiniGameStart(engine::Ref<engine::Collider2D> carCollider);

  engine::Ref<engine::Collider2D> _mainCollider;
  engine::Ref<engine::Renderer> _renderer;
};

}  // namespace game
