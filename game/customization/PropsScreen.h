// The props tab: a list of props (hats, flags, a crown...). Dragging one out creates the prop, which
// follows the finger; let go over the car, it stays on the car (taking the place of a prop of the
// same kind); anywhere else, it flies back to its slot and goes away. A tap on a slot puts the prop
// on the roof. A prop on the car can be dragged again: to move it, or off the car to take it off.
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
  // How long a prop let go away from the car takes to fly back to its slot.
  static constexpr float FLY_BACK_SECONDS = 0.25f;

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
  void OnFrame() override;
  void SpawnProps();
  void OnDraggableEventHandler(engine::SceneObject* item, Draggable::DragObjectType type,
                               Draggable::DragBehaviour phase, const engine::PointerEventData& eventData);

 private:
  void BeginDrag(engine::SceneObject& item, const engine::PointerEventData& eventData);
  void FollowPointer(engine::Vec2 screen);
  void EndDrag();
  // Makes a prop of the slot's kind, marked with its catalogue id; none (logged) for an empty slot.
  engine::SceneObject* MakeProp(engine::SceneObject& item);
  void PlaceOnRoof(engine::SceneObject& item);
  // Puts the prop on the car; a prop of the same kind already there makes way for it.
  void Attach(engine::SceneObject& prop);
  // The prop flies back to the slot of its kind and is gone; the slot's icon shows again then.
  void FlyBack(engine::SceneObject& prop, engine::CanvasGroup* icon);
  // The prop on the car under the pointer, the one drawn on top first.
  engine::SceneObject* PlacedPropUnderPointer() const;
  engine::SceneObject* IconOfKind(int32_t id) const;

  std::vector<engine::Ref<PropsUIContainer>> _propsUIContainerList;
  engine::Ref<engine::SceneObject> _currDragObject;
  engine::Ref<engine::CanvasGroup> _currDragObjectCanvasGroup;
  bool _dragStarted = false;
  // The prop being dragged was already on the car (moved by the finger, not from the list).
  bool _movingPlaced = false;
};

}  // namespace game
