// The wheel tab: a list of wheel designs. A design dropped on one of the car's wheels replaces that
// wheel's picture, sized to the wheel.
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

 private:
  std::vector<engine::Ref<WheelUIContainer>> _wheelUIContainerList;
};

}  // namespace game
