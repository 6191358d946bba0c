/*
 * Carries a sticker or wheel icon with the pointer and sends it back to its list slot, driven by
 * Draggable's class-wide event while this component is enabled. BeginDrag records the slot and the
 * place in it, which EndDrag needs for the return, so one drag is tracked at a time. DRAG_STARTED
 * gates the later phases: a move or an end without a begin does nothing.
 */
#include "game/customization/DraableHandler.h"

#include "engine/anim/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/AudioSystem.h"

namespace game {

DD_REGISTER_COMPONENT(DraableHandler)
void DraableHandler::Describe(engine::TypeBuilder<DraableHandler>& t) {
  t.Field("_fakeParent", &DraableHandler::_fakeParent)
      .Field("pickUpSFX", &DraableHandler::pickUpSFX)
      .Field("dropSFX", &DraableHandler::dropSFX);
}

void DraableHandler::OnWake() {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio) return;
  // The callbacks test this reference, so a clip that finishes loading after the component is gone
  // writes nothing.
  engine::Ref<DraableHandler> self(this);
  audio->LoadAudioClip(pickUpSFX, [self](const std::string& key) {
    if (self) self->pickUpSFX = key;
  });
  audio->LoadAudioClip(dropSFX, [self](const std::string& key) {
    if (self) self->dropSFX = key;
  });
}

void DraableHandler::OnEnabled() { Draggable::OnDraggableEvent.Add(this, &DraableHandler::OnDraggableEventHandler); }

void DraableHandler::OnDisabled() {
  Draggable::OnDraggableEvent.Remove(this, &DraableHandler::OnDraggableEventHandler);
  // A drag cut short by leaving the scene must not leave wheel targets waiting for it.
  DRAG_STARTED = false;
}

void DraableHandler::OnFirstFrame() { _mainCam = engine::Camera::Main(); }

void DraableHandler::OnDraggableEventHandler(engine::SceneObject* item, Draggable::DragObjectType type,
                                             Draggable::DragBehaviour phase,
                                             const engine::PointerEventData& eventData) {
  // Props leave before the kind is recorded, so DRAGOBJECTTYPE only ever holds a sticker or a
  // wheel.
  if (type == Draggable::DragObjectType::PROPS || !item) return;
  DRAGOBJECTTYPE = type;
  switch (phase) {
    case Draggable::DragBehaviour::OnBeginDrag: BeginDrag(*item); break;
    case Draggable::DragBehaviour::OnDrag:
      if (DRAG_STARTED && _mainCam) {
        engine::Vec3 world = _mainCam->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0});
        item->GetTransform().SetPosition({world.x, world.y, DRAG_Z});
      }
      break;
    case Draggable::DragBehaviour::OnEndDrag:
      if (DRAG_STARTED) EndDrag(*item);
      break;
    default: break;
  }
}

void DraableHandler::BeginDrag(engine::SceneObject& item) {
  DRAG_STARTED = true;
  // Caught again on its way home: it starts from its slot, so it knows where home is.
  engine::Tween::KillAll(item, true);
  engine::Transform& t = item.GetTransform();
  // Read after the tween is ended and before the parent changes: it is a place in the slot's
  // space, and a mid-flight value would become the new home.
  _dragStartPos = t.localPosition();
  _currDragObject = &item;
  _startParent = t.Parent();
  if (_fakeParent) t.SetParent(_fakeParent.Get(), true);
  // While carried, the icon lets raycasts through, so what lies under the finger can still be hit.
  BlockPointer(item, false);
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(pickUpSFX);
}

void DraableHandler::EndDrag(engine::SceneObject& item) {
  DRAG_STARTED = false;
  engine::Transform& t = item.GetTransform();
  // Back in its slot at once (the wheel screen looks for the slot above it), and seen flying home.
  if (_startParent) t.SetParent(_startParent.Get(), true);
  // The target is local to the slot, so the icon must already be back under its old parent here.
  engine::Tween::MoveLocal(item, _dragStartPos, RETURN_SECONDS).SetEase(engine::Ease::OutQuad);
  BlockPointer(item, true);
  _currDragObject.Reset();
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(dropSFX);
}

void DraableHandler::BlockPointer(engine::SceneObject& item, bool blocks) {
  if (auto* group = item.GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = blocks;
}

}  // namespace game
