/*
 * Funnels the nine pointer callbacks into a single static event. A callback picks its phase and
 * passes it to Raise, which adds the owning object and the authored kind. Because every instance
 * shares the event, a listener also hears items of other kinds and has to filter by type itself.
 */
#include "game/customization/Draggable.h"

namespace game {

DD_REGISTER_COMPONENT(Draggable)
DD_REGISTER_ENUM(Draggable::DragObjectType, {"STICKER", Draggable::DragObjectType::STICKER},
                 {"PROPS", Draggable::DragObjectType::PROPS}, {"WHEEL", Draggable::DragObjectType::WHEEL})
void Draggable::Describe(engine::TypeBuilder<Draggable>& t) { t.Field("_DragType", &Draggable::_DragType); }

void Draggable::Raise(DragBehaviour phase, const engine::PointerEventData& eventData) {
  // Nothing is sent while nobody listens. A press on an item set to WHEEL, for example, reaches
  // listeners as its owner, WHEEL, OnPointerDown and the untouched pointer data.
  if (OnDraggableEvent.HasListeners()) OnDraggableEvent.Invoke(&Owner(), _DragType, phase, eventData);
}

void Draggable::OnBeginDrag(const engine::PointerEventData& e) { Raise(DragBehaviour::OnBeginDrag, e); }
void Draggable::OnDrag(const engine::PointerEventData& e) { Raise(DragBehaviour::OnDrag, e); }
void Draggable::OnEndDrag(const engine::PointerEventData& e) { Raise(DragBehaviour::OnEndDrag, e); }
void Draggable::OnDrop(const engine::PointerEventData& e) { Raise(DragBehaviour::OnDrop, e); }
void Draggable::OnPointerEnter(const engine::PointerEventData& e) { Raise(DragBehaviour::OnPointerEnter, e); }
void Draggable::OnPointerExit(const engine::PointerEventData& e) { Raise(DragBehaviour::OnPointerExit, e); }
void Draggable::OnPointerUp(const engine::PointerEventData& e) { Raise(DragBehaviour::OnPointerUp, e); }
void Draggable::OnPointerDown(const engine::PointerEventData& e) { Raise(DragBehaviour::OnPointerDown, e); }
// The click's phase value carries a Handler suffix, unlike the others, which match their method
// names.
void Draggable::OnPointerClick(const engine::PointerEventData& e) { Raise(DragBehaviour::OnPointerClickHandler, e); }

}  // namespace game
