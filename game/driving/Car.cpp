/*
 * Copies the car model's driving values into the controller on waking, then waits for the level to
 * report LOADGAME. At that point it sets the drawing order, puts the car at the spawn point at
 * rest, starts the engine sound and moves the game on to CARDRIVE. Without a controller the wheel
 * references stay empty, and placing the car moves just the root.
 */
#include "game/driving/Car.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/SortingGroup.h"
#include "game/driving/CarController.h"
#include "game/driving/LevelManager.h"

namespace game {

DD_REGISTER_COMPONENT(Car)
void Car::Describe(engine::TypeBuilder<Car>& t) {
  t.Field("carData", &Car::carData)
      .Field("carColliderObject", &Car::carColliderObject)
      .Field("carBodyRenderer", &Car::carBodyRenderer);
}

void Car::OnWake() {
  _controller = GetComponentInChildren<CarController>();
  CarController* controller = _controller.Get();
  if (!controller) return;
  // This has to happen on waking: the controller saves motorPower as its full power on its first
  // frame, so a value written later would be overwritten by the saved one.
  if (carData) {
    controller->motorPower = carData->motorPower;
    controller->maxSpeed = carData->maxSpeed;
    controller->RotateForce = carData->rotateForce;
    controller->linearDragOnAcceleration = carData->dragValueOnAcceleration;
    controller->linearDragOnBrake = carData->breakDrag;
    controller->linearDragOnGasBrakeRelease = carData->dragValueOnNoAcceleration;
    controller->maxClampRotation = carData->maxClampRotation;
  }
  auto wheelOf = [](const engine::Ref<engine::WheelJoint2D>& joint) -> engine::Ref<engine::Transform> {
    if (!joint || !joint->ConnectedBody()) return nullptr;
    return &joint->ConnectedBody()->GetTransform();
  };
  _wheelTransforms[0] = wheelOf(controller->frontWheel);
  _wheelTransforms[1] = wheelOf(controller->motorWheel);
}

void Car::OnEnabled() { LevelManager::OnGameStateChange.Add(this, &Car::OnGameStateChange); }
void Car::OnDisabled() { LevelManager::OnGameStateChange.Remove(this, &Car::OnGameStateChange); }

void Car::OnGameStateChange(GameState gameState) {
  if (gameState != GameState::LOADGAME) return;
  if (auto* group = GetComponent<engine::SortingGroup>()) group->sortingOrder = LEVEL_SORTING_ORDER;
  if (LevelManager* level = LevelManager::Instance()) {
    PlaceAt(level->GetCarSpawnPoint());
  } else {
    // With no level to name a spawn point, the root stays where it is and only the parts settle.
    PlaceAtStart();
  }
  CarController* controller = _controller.Get();
  if (controller)
    if (auto* engineSound = controller->GetComponent<engine::AudioSource>()) engineSound->Play();
  // Comes last, so the car is already in place and at rest when the state turns to CARDRIVE.
  if (LevelManager* level = LevelManager::Instance()) level->ChangeGameState(GameState::CARDRIVE);
}

void Car::PlaceAt(engine::Vec3 position) {
  // The root moves before the parts settle, since their places are local to their parents.
  GetTransform().SetPosition(position);
  GetTransform().SetEulerAngles({});
  PlaceAtStart();
}

// The body and the wheels go back to their places in the template, upright and at rest: whatever the
// car did before (in the garage, or on the last drive of a replayed level) does not carry over.
void Car::PlaceAtStart() {
  auto settle = [](engine::Transform& t) {
    t.SetLocalPosition({});
    t.SetLocalEulerAngles({});
    if (auto* body = t.GetComponent<engine::RigidBody2D>()) {
      body->SetVelocity({});
      body->SetAngularVelocity(0);
    }
  };
  if (CarController* controller = _controller.Get()) {
    settle(controller->GetTransform());
    // Clearing the velocities is not enough: a motor still set to turn would drive the back wheel
    // off again.
    controller->StopMotor();
  }
  for (auto& wheel : _wheelTransforms)
    if (wheel) settle(*wheel);
}

}  // namespace game
