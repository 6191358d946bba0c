// An obstacle on the course: a static one costs the car forward speed when a wheel touches it; a
// non-static one flies off when the car's body hits it, fades and goes away.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "game/driving/ObstacleType.h"

namespace game {

class Obstacles : public engine::Behaviour {
  DD_TYPE(Obstacles)
 public:
  // Forward speed a wheel loses on a static obstacle.
  static constexpr float SPEED_LOSS = 20;
  // The velocity a hit non-static obstacle flies off with, and how fast it fades.
  static constexpr float FLY_OFF_SPEED = 20;
  static constexpr float FADE_STEP = 0.05f;
  // The tag of the car part that knocks non-static obstacles away.
  static inline const std::string PLAYER_TAG = "Player";

  void OnWake() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  void OnCollisionBegin(const engine::Collision2D& collision) override;

  bool IsHit() const { return _hit; }

  ObstacleType type = ObstacleType::Static;
  std::string onImpactSFX;

 private:
  engine::Routine FlyOff();
  void PlayImpact() const;

  bool _hit = false;
};

}  // namespace game
