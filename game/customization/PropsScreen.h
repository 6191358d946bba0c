// The props tab: a list of props (hats, flags, a crown...). Dragging one out creates the prop, which
// follows the finger; let go over the car, it stays on the car; anywhere else, it goes away.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "game/customization/Draggable.h"
#include "game/customization/PropsUIContainer.h"
#include "game/customization/UIScreen.h"

namespace game {

class PropsScreen : public UIScreen {
  DD_TYPE(PropsScreen)
 public:
  engine::Ref<engine::Transform> _spawncontainer;
  std::shared_ptr<engine::ObjectTemplate> _propsUIContainerPrefab;
  std::string pickUpSFX;
  std::string dropSFX;

  const std::vector<engine::Ref<PropsUIContainer>>& PropsUIContainers() const { return _propsUIContainerList; }
  engine::SceneObject* CurrentDragObject() const { return _currDragObject.Get(); }
  bool DragStarted() const { return _dragStarted; }

  void OnWake() override;
  void Init(game::UIController* controller) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void SpawnProps();
  void OnDraggableEventHandler(engine::SceneObject* item, Draggable::DragObjectType type,
                               Draggable::DragBehaviour phase, const engine::PointerEventData& eventData);

 private:
  void BeginDrag(engine::SceneObject& item, const engine::PointerEventData& eventData);
  void FollowPointer(const engine::PointerEventData& eventData);
  void EndDrag();

  std::vector<engine::Ref<PropsUIContainer>> _propsUIContainerList;
  engine::Ref<engine::SceneObject> _currDragObject;
  engine::Ref<engine::CanvasGroup> _currDragObjectCanvasGroup;
  bool _dragStarted = false;
};

}  // namespace game
