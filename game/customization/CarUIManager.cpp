/*
 * Reaches the wheel objects through the car controller's joints and the body through the car's
 * collider, then switches their layers by name. The first frame finds the wheels, sets the
 * customization layers, adds the hover components and creates the props parent. The scene calls
 * the two reset methods again when leaving for the level and when that load fails.
 */
#include "game/customization/CarUIManager.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/core/Constants.h"
#include "game/driving/Car.h"
#include "game/driving/CarController.h"

namespace game {

DD_REGISTER_COMPONENT(CarUIManager)
void CarUIManager::Describe(engine::TypeBuilder<CarUIManager>&) {}

namespace {

// Gives null when the joint or its connected body is missing; PutOnLayer accepts that null and
// does nothing.
engine::SceneObject* ConnectedObject(const engine::Ref<engine::WheelJoint2D>& joint) {
  engine::RigidBody2D* body = joint ? joint->ConnectedBody() : nullptr;
  return body ? &body->Owner() : nullptr;
}

void PutOnLayer(engine::SceneObject* object, const std::string& layerName) {
  if (!object) return;
  int layer = engine::Layers::NameToLayer(layerName);
  // A negative index means the name is unknown, and the object keeps its current layer.
  if (layer < 0) {
    engine::Log::Write("CarUIManager: no layer named ", layerName);
    return;
  }
  object->layer = layer;
}

}  // namespace

void CarUIManager::FindWheels() {
  _car = GetComponent<Car>();
  CarController* controller = _car ? _car->Controller() : nullptr;
  // Without a controller both wheel references keep whatever they held before.
  if (!controller) return;
  _frontWheel = ConnectedObject(controller->frontWheel);
  _backWheel = ConnectedObject(controller->motorWheel);
}

void CarUIManager::OnFirstFrame() {
  FindWheels();
  ResetLayer(Constants::DEFAULT_LAYER);
  ResetCarlayer(Constants::CAR_LAYER);
  if (engine::SceneObject* front = _frontWheel.Get()) _frontWheelMouseOver = &front->AddComponent<WheelMouseOver>();
  if (engine::SceneObject* back = _backWheel.Get()) _backWheelMouseOver = &back->AddComponent<WheelMouseOver>();

  CarController* controller = _car ? _car->Controller() : nullptr;
  if (!controller) {
    engine::Log::Write("CarUIManager: ", Owner().Path(), " has no car controller; props have nowhere to go");
    return;
  }
  engine::SceneObject& parent = engine::SceneObject::Create("PropsParent");
  parent.SetParent(&controller->Owner(), true);
  propsParent = &parent;
}

void CarUIManager::ResetLayer(const std::string& layerName) {
  // Play may come before this component's first frame.
  if (!_frontWheel && !_backWheel) FindWheels();
  PutOnLayer(_frontWheel.Get(), layerName);
  PutOnLayer(_backWheel.Get(), layerName);
}

void CarUIManager::ResetCarlayer(const std::string& layerName) {
  // Fetched here too, since this method can be called before FindWheels has run.
  if (!_car) _car = GetComponent<Car>();
  engine::Collider2D* collider = _car ? _car->carColliderObject.Get() : nullptr;
  PutOnLayer(collider ? &collider->Owner() : nullptr, layerName);
}

}  // namespace game
