// The wheel tab: a list of wheel designs. A design dropped on one of the car's wheels replaces that
// wheel's picture, sized to the wheel; a design tapped in the list goes on both wheels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "game/customization/Draggable.h"
#include "game/customization/UIScreen.h"
#include "game/customization/WheelUIContainer.h"

namespace game {

class WheelScreen : public UIScreen {
  DD_TYPE(WheelScreen)
 public:
  engine::Ref<engine::Transform> _spawncontainer;
  std::shared_ptr<engine::ObjectTemplate> _wheelUiContainerPrefab;
  std::string swapSFX;

  const std::vector<engine::Ref<WheelUIContainer>>& WheelUIContainers() const { return _wheelUIContainerList; }

  void OnWake() override;
  void Init(game::UIController* controller) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void SpawnWheels();
  void DraggableEventHandler(engine::SceneObject* item, Draggable::DragObjectType type, Draggable::DragBehaviour phase,
                             const engine::PointerEventData& eventData);
  void AttachWheel(engine::SceneObject* wheelObject, WheelUIContainer* container);
  // Fits the design on the wheel and records it on the car; false when it cannot be fitted.
  bool PutOn(engine::SceneObject* wheelObject, WheelUIContainer* container);
  // A wheel changed: the decorations are stored and the swap sound plays.
  void Announce();
  // Gives the wheel the design's picture with its half-width at the wheel's radius; false (logged)
  // for a wheel without a picture or a round collider.
  static bool FitWheel(engine::SceneObject& wheelObject, const WheelInfo& design);

 private:
  std::vector<engine::Ref<WheelUIContainer>> _wheelUIContainerList;
};

}  // namespace game
