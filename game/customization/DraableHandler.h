// Carries sticker and wheel icons with the finger on a drag layer above the lists, and puts each one
// back into its list slot when the drag ends, wherever it ends: it flies home in a short tween.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "game/customization/Draggable.h"

namespace game {

class DraableHandler : public engine::Behaviour {
  DD_TYPE(DraableHandler)
 public:
  // The depth at which a carried icon is shown.
  static constexpr float DRAG_Z = -10;
  // How long a let-go icon takes to fly back to its slot.
  static constexpr float RETURN_SECONDS = 0.25f;
  // A sticker or wheel icon is being dragged, and the kind of the last such item.
  static inline bool DRAG_STARTED = false;
  static inline Draggable::DragObjectType DRAGOBJECTTYPE = Draggable::DragObjectType::STICKER;

  engine::Ref<engine::Transform> _fakeParent;
  std::string pickUpSFX;
  std::string dropSFX;

  engine::SceneObject* CurrentDragObject() const { return _currDragObject.Get(); }

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnDraggableEventHandler(engine::SceneObject* item, Draggable::DragObjectType type,
                               Draggable::DragBehaviour phase, const engine::PointerEventData& eventData);

 private:
  void BeginDrag(engine::SceneObject& item);
  void EndDrag(engine::SceneObject& item);
  static void BlockPointer(engine::SceneObject& item, bool blocks);

  engine::Ref<engine::Camera> _mainCam;
  engine::Vec3 _dragStartPos;
  engine::Ref<engine::SceneObject> _currDragObject;
  engine::Ref<engine::Transform> _startParent;
};

}  // namespace game
