// The pressable part of a list item (a sticker, a prop or a wheel): every pointer event on it becomes
// one class-wide event naming the item, its kind and the pointer phase, for the screens and drop
// handlers to act on.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IDropHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace game {

class Draggable : public engine::Behaviour,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler,
                  public engine::IDropHandler,
                  public engine::IPointerEnterHandler,
                  public engine::IPointerExitHandler,
                  public engine::IPointerUpHandler,
                  public engine::IPointerDownHandler,
                  public engine::IPointerClickHandler {
  DD_TYPE(Draggable)
 public:
  enum class DragObjectType { STICKER = 0, PROPS = 1, WHEEL = 2 };
  enum class DragBehaviour {
    OnBeginDrag = 0,
    OnDrag = 1,
    OnEndDrag = 2,
    OnDrop = 3,
    OnPointerEnter = 4,
    OnPointerExit = 5,
    OnPointerUp = 6,
    OnPointerDown = 7,
    OnPointerClickHandler = 8
  };
  using Handler = void(engine::SceneObject*, DragObjectType, DragBehaviour, const engine::PointerEventData&);

  // Listeners run in the order they were added.
  static inline engine::Event<engine::SceneObject*, DragObjectType, DragBehaviour, const engine::PointerEventData&>
      OnDraggableEvent;

  DragObjectType _DragType = DragObjectType::STICKER;

  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;
  void OnDrop(const engine::PointerEventData& eventData) override;
  void OnPointerEnter(const engine::PointerEventData& eventData) override;
  void OnPointerExit(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerClick(const engine::PointerEventData& eventData) override;

 private:
  void Raise(DragBehaviour phase, const engine::PointerEventData& eventData);
};

}  // namespace game
