// The root of a player's car: wires the car model's driving data into the controller, remembers the
// wheel bodies and, when a level loads, places the car at the start and hands it to the child.
#pragma once

#include <array>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistry.h"
#include "game/driving/CarController.h"
#include "game/driving/GameState.h"
#include "game/scenes/CarData.h"

namespace game {

class Car : public engine::Behaviour {
  DD_TYPE(Car)
 public:
  // The sorting order the whole car is drawn with in a level.
  static constexpr int LEVEL_SORTING_ORDER = 7;

  CarController* Controller() const { return _controller.Get(); }
  // Element 0: the front wheel body, element 1: the back wheel body.
  const std::array<engine::Ref<engine::Transform>, 2>& WheelTransforms() const { return _wheelTransforms; }

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnGameStateChange(GameState gameState);
  // Puts the whole car at that position, upright and at rest.
  void PlaceAt(engine::Vec3 position);

  std::shared_ptr<CarData> carData;
  engine::Ref<engine::Collider2D> carColliderObject;
  engine::Ref<engine::SpriteRenderer> carBodyRenderer;

 private:
  void PlaceAtStart();

  engine::Ref<CarController> _controller;
  std::array<engine::Ref<engine::Transform>, 2> _wheelTransforms;
};

}  // namespace game
