// Put on the car while it is being customised: makes the wheels hover targets for wheel icons, puts
// the car's collider where the screens' car test finds it, holds the parent of attached props, and
// knows what the car wears (its props and wheel designs) so the garage can keep it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "game/customization/CarDecorations.h"
#include "game/customization/WheelMouseOver.h"

namespace game {

class Car;

// On each prop attached to the car: which catalogue prop it is.
class PlacedProp : public engine::Behaviour {
  DD_TYPE(PlacedProp)
 public:
  int32_t id = 0;
};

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
  // Finds the wheels, puts the car on its customising layers and makes the props parent; once only,
  // so the garage may call it before the first frame to dress the car at once.
  void Prepare();
  // The props on the car, in the order they were attached.
  std::vector<PlacedProp*> PlacedProps() const;
  PlacedProp* PlacedPropOfKind(int32_t id) const;
  // Remembers which design a wheel wears (0: the car's own).
  void SetWheelDesign(const engine::SceneObject& wheel, int32_t wheelId);
  // What the car wears now, as the garage stores it.
  CarDecorations::Car Decorations() const;
  // Places on the car in world units, from the body's picture: the top of the roof at `across` of the
  // body's width from its back (0.5: above the middle), and the middle of the door (a little below the
  // body's centre).
  engine::Vec2 RoofPoint(float across = 0.5f) const;
  engine::Vec2 DoorPoint() const;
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
  int32_t _frontWheelDesign = 0;
  int32_t _backWheelDesign = 0;
  bool _prepared = false;
};

}  // namespace game
