// The root of a car: its controller, its physics data, its trigger collider and its body sprite.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistry.h"
#include "game/driving/CarController.h"
#include "game/scenes/CarData.h"

namespace game {

class Car : public engine::Behaviour {
  DD_TYPE(Car)
 public:
  CarController* Controller() const { return _controller.Get(); }

  std::shared_ptr<CarData> carData;
  engine::Ref<engine::Collider2D> carColliderObject;
  engine::Ref<engine::SpriteRenderer> carBodyRenderer;

  void OnWake() override;

 private:
  engine::Ref<CarController> _controller;
};

}  // namespace game
