// Put on the car while it is being customised: makes the wheels hover targets for wheel icons, puts
// the car's collider where the screens' car test finds it, and holds the parent of attached props.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "game/customization/WheelMouseOver.h"

namespace game {

class Car;

class CarUIManager : public engine::Behaviour {
  DD_TYPE(CarUIManager)
 public:
  // An empty object under the car body; attached props become its children.
  engine::Ref<engine::SceneObject> propsParent;

  engine::SceneObject* FrontWheel() const { return _frontWheel.Get(); }
  engine::SceneObject* BackWheel() const { return _backWheel.Get(); }
  WheelMouseOver* FrontWheelMouseOver() const { return _frontWheelMouseOver.Get(); }
  WheelMouseOver* BackWheelMouseOver() const { return _backWheelMouseOver.Get(); }

  void OnFirstFrame() override;
  // Puts both wheel objects on the named layer.
  void ResetLayer(const std::string& layerName);
  // Puts the object of the car's collider on the named layer.
  void ResetCarlayer(const std::string& layerName);

 private:
  void FindWheels();

  engine::Ref<Car> _car;
  engine::Ref<engine::SceneObject> _frontWheel;
  engine::Ref<engine::SceneObject> _backWheel;
  engine::Ref<WheelMouseOver> _frontWheelMouseOver;
  engine::Ref<WheelMouseOver> _backWheelMouseOver;
};

}  // namespace game
