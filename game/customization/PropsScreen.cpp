/*
 * Fills the props list from the scene's catalogue and runs the drag of a prop from list to car.
 * While enabled, the screen listens to the shared Draggable event and keeps the PROPS ones.
 * BeginDrag creates the prop and hides its icon, FollowPointer moves it, and EndDrag keeps or
 * destroys it and restores the icon. The current prop, the icon's canvas group and the started
 * flag belong together: they are set in BeginDrag and cleared in EndDrag.
 */
#include "game/customization/PropsScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "game/core/AudioSystem.h"
#include "game/customization/CarCustomizationScene.h"
#include "game/customization/CarUIManager.h"
#include "game/customization/ItemList.h"

namespace game {

DD_REGISTER_COMPONENT(PropsScreen)
void PropsScreen::Describe(engine::TypeBuilder<PropsScreen>& t) {
  t.Field("_spawncontainer", &PropsScreen::_spawncontainer)
      .Field("_propsUIContainerPrefab", &PropsScreen::_propsUIContainerPrefab)
      .Field("pickUpSFX", &PropsScreen::pickUpSFX)
      .Field("dropSFX", &PropsScreen::dropSFX);
}

void PropsScreen::OnWake() {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio) return;
  engine::Ref<PropsScreen> self(this);
  // Each authored clip name is replaced by the key the audio system hands back, which is what
  // PlayOneShot gets later. The reference is checked because the screen may be gone when the
  // callback runs.
  audio->LoadAudioClip(pickUpSFX, [self](const std::string& key) {
    if (self) self->pickUpSFX = key;
  });
  audio->LoadAudioClip(dropSFX, [self](const std::string& key) {
    if (self) self->dropSFX = key;
  });
}

void PropsScreen::Init(game::UIController* controller) {
  UIScreen::Init(controller);
  SpawnProps();
}

void PropsScreen::OnEnabled() {
  UIScreen::OnEnabled();
  Draggable::OnDraggableEvent.Add(this, &PropsScreen::OnDraggableEventHandler);
}

void PropsScreen::OnDisabled() {
  UIScreen::OnDisabled();
  // Must match the Add in OnEnabled, or a hidden screen would go on reacting to drags.
  Draggable::OnDraggableEvent.Remove(this, &PropsScreen::OnDraggableEventHandler);
  // Hidden in the middle of a drag (the back key): the prop in the finger goes, its icon comes back.
  if (_dragStarted) {
    if (engine::SceneObject* prop = _currDragObject.Get()) engine::DestroyImmediate(prop);
    // Cleared before EndDrag so that it finds no prop: it then skips the drop test and the drop
    // sound and just restores the icon and the flag.
    _currDragObject.Reset();
    EndDrag();
  }
}

// Adds one slot per catalogue entry. A second call would append a second set, as nothing is
// cleared first.
void PropsScreen::SpawnProps() {
  CarCustomizationScene* scene = SceneController();
  if (!scene) return;
  for (const auto& info : scene->PropsInfoList()) {
    PropsUIContainer* container = ItemList::Spawn<PropsUIContainer>(_propsUIContainerPrefab, _spawncontainer);
    if (!container) continue;
    // The entry has to be set before InitMe, which reads the picture from it.
    container->curPropsInfo = info;
    container->InitMe();
    _propsUIContainerList.emplace_back(container);
  }
}

void PropsScreen::OnDraggableEventHandler(engine::SceneObject* item, Draggable::DragObjectType type,
                                          Draggable::DragBehaviour phase, const engine::PointerEventData& eventData) {
  if (type != Draggable::DragObjectType::PROPS || !item) return;
  switch (phase) {
    case Draggable::DragBehaviour::OnBeginDrag: BeginDrag(*item, eventData); break;
    case Draggable::DragBehaviour::OnDrag:
      // BeginDrag may have refused the item, for example one without a template, and the drag
      // events still arrive.
      if (_dragStarted) FollowPointer(eventData);
      break;
    case Draggable::DragBehaviour::OnEndDrag: EndDrag(); break;
    default: break;
  }
}

void PropsScreen::BeginDrag(engine::SceneObject& item, const engine::PointerEventData& eventData) {
  // The slot is searched for upwards from the dragged item, so the item may sit deeper than a
  // direct child.
  PropsUIContainer* container = item.GetComponentInParent<PropsUIContainer>();
  if (!container || !container->curPropsInfo || !container->curPropsInfo->propsObject) {
    engine::Log::Write("PropsScreen: ", item.Path(), " names no prop to place");
    return;
  }
  _currDragObject = engine::Instantiate(*container->curPropsInfo->propsObject);
  // The canvas group is optional; without one the icon stays visible during the drag.
  _currDragObjectCanvasGroup = item.GetComponent<engine::CanvasGroup>();
  if (engine::CanvasGroup* group = _currDragObjectCanvasGroup.Get()) {
    group->alpha = 0;
    group->blocksRaycasts = false;
  }
  _dragStarted = true;
  FollowPointer(eventData);
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(pickUpSFX);
}

void PropsScreen::FollowPointer(const engine::PointerEventData& eventData) {
  engine::SceneObject* prop = _currDragObject.Get();
  engine::Camera* camera = mainCamera.Get();
  if (!prop || !camera) return;
  // Depth is the distance from the camera to the plane z = 0, assuming it looks along z: a camera
  // at z = -10 gives 10. The prop's z is then set to exactly 0.
  float depth = -camera->GetTransform().position().z;
  engine::Vec3 world = camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, depth});
  prop->GetTransform().SetPosition({world.x, world.y, 0});
}

// Also copes with a drag that never started: with no prop and no canvas group it just clears the
// state.
void PropsScreen::EndDrag() {
  if (engine::CanvasGroup* group = _currDragObjectCanvasGroup.Get()) {
    group->alpha = 1;
    group->blocksRaycasts = true;
  }
  engine::SceneObject* prop = _currDragObject.Get();
  CarCustomizationScene* scene = SceneController();
  CarUIManager* car = scene ? scene->CarUIManager() : nullptr;
  engine::SceneObject* propsParent = car ? car->propsParent.Get() : nullptr;
  if (prop) {
    // Without a car or its props parent there is nothing to attach to, so the prop is destroyed
    // even when let go over the car.
    if (propsParent && IsMouseOnCarCollider()) {
      prop->SetParent(propsParent, true);
    } else {
      engine::Destroy(prop);
    }
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(dropSFX);
  }
  _currDragObject.Reset();
  _currDragObjectCanvasGroup.Reset();
  _dragStarted = false;
}

}  // namespace game
