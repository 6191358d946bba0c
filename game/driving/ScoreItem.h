// A pickup on a distance course, a coin or a fuel can: the car's collector touching it pays its coins
// or fills the tank, and it then floats up and fades away.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistry.h"
#include "game/driving/ScoreType.h"

namespace game {

class GameManagers;

class ScoreItem : public engine::Behaviour {
  DD_TYPE(ScoreItem)
 public:
  // The tag of the car's collector.
  static inline const std::string COLLECTOR_TAG = "CoinTrigger";
  static constexpr float FULL_TANK = 100;

  void OnFirstFrame() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  void OnFrame() override;

  int Score = 100;
  ScoreType type = ScoreType::Coin;
  engine::Vec3 Up__Vector3{0, 7, 0};
  float speed = 2.3f;
  float FadeSpeed = 2.3f;
  engine::Ref<GameManagers> man;
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::Transform> trans;
  bool Fade = false;
  bool canCompute = false;
};

}  // namespace game
