/*
 * Takes props from the list or from the car, moves them with the pointer, and attaches them to the
 * car or sends them back. Two drags share _currDragObject and _dragStarted: one from the list is
 * driven by Draggable events, one of a prop already on the car is polled in OnFrame, and
 * _movingPlaced tells them apart. Both finish in EndDrag, which picks Attach over the car and
 * FlyBack elsewhere. A tap skips the drag and goes through PlaceOnRoof to Attach. Attach and
 * FlyBack save the decorations when what is on the car changes.
 */
#include "game/customization/PropsScreen.h"

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenLocation.h"
#include "game/core/AudioSystem.h"
#include "game/customization/CarCustomizationScene.h"
#include "game/customization/CarUIManager.h"
#include "game/customization/ItemList.h"
#include "game/painting/PointerWorld.h"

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
  // The field first holds the clip to load and is then overwritten with the key handed back, which
  // later PlayOneShot calls use. The Ref covers a screen destroyed before the load answers.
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
  Draggable::OnDraggableEvent.Remove(this, &PropsScreen::OnDraggableEventHandler);
  // Hidden in the middle of a drag (the back key): a new prop in the finger goes, its icon comes
  // back; a prop that was on the car stays where it was taken from.
  if (_dragStarted) {
    if (engine::SceneObject* prop = _currDragObject.Get(); prop && !_movingPlaced) engine::DestroyImmediate(prop);
    if (_movingPlaced) {
      _movingPlaced = false;
      _dragStarted = false;
      _currDragObject.Reset();
      return;
    }
    // With the prop reference cleared first, EndDrag takes its icon-only branch: the icon shows
    // again, with no test against the car and no drop sound.
    _currDragObject.Reset();
    EndDrag();
  }
}

void PropsScreen::SpawnProps() {
  CarCustomizationScene* scene = SceneController();
  if (!scene) return;
  for (const auto& info : scene->PropsInfoList()) {
    PropsUIContainer* container = ItemList::Spawn<PropsUIContainer>(_propsUIContainerPrefab, _spawncontainer);
    if (!container) continue;
    container->curPropsInfo = info;
    container->InitMe();
    _propsUIContainerList.emplace_back(container);
  }
}

void PropsScreen::OnDraggableEventHandler(engine::SceneObject* item, Draggable::DragObjectType type,
                                          Draggable::DragBehaviour phase, const engine::PointerEventData& eventData) {
  // The event is static and also carries drags of other types, such as stickers, which are not for
  // this screen.
  if (type != Draggable::DragObjectType::PROPS || !item) return;
  switch (phase) {
    case Draggable::DragBehaviour::OnBeginDrag: BeginDrag(*item, eventData); break;
    case Draggable::DragBehaviour::OnDrag:
      // While a prop from the car is being moved, OnFrame steers it, so drag events from the list
      // must neither move it nor end its drag.
      if (_dragStarted && !_movingPlaced) FollowPointer(eventData.position);
      break;
    case Draggable::DragBehaviour::OnEndDrag:
      if (!_movingPlaced) EndDrag();
      break;
    case Draggable::DragBehaviour::OnPointerClickHandler: PlaceOnRoof(*item); break;
    default: break;
  }
}

void PropsScreen::OnFrame() {
  // A prop on the car is followed by polling the pointer: it moves while the pointer is held, and
  // the first frame without a hold ends the drag.
  if (_movingPlaced) {
    if (PointerWorld::Held()) {
      FollowPointer(PointerWorld::Screen());
    } else {
      EndDrag();
    }
    return;
  }
  if (_dragStarted || !PointerWorld::PressedThisFrame()) return;
  // A finger put down on a prop on the car picks it up again; not one pressing a button or a tab that
  // happens to lie over the prop.
  if (engine::EventSystem::Get().RaycastUI(PointerWorld::Screen()).IsValid()) return;
  engine::SceneObject* prop = PlacedPropUnderPointer();
  if (!prop) return;
  // The prop keeps its parent on the car during the move; FlyBack later reads that parent to know
  // that the car has lost a decoration.
  _currDragObject = prop;
  _dragStarted = true;
  _movingPlaced = true;
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(pickUpSFX);
}

engine::SceneObject* PropsScreen::MakeProp(engine::SceneObject& item) {
  PropsUIContainer* container = item.GetComponentInParent<PropsUIContainer>();
  if (!container || !container->curPropsInfo || !container->curPropsInfo->propsObject) {
    engine::Log::Write("PropsScreen: ", item.Path(), " names no prop to place");
    return nullptr;
  }
  engine::SceneObject* prop = engine::Instantiate(*container->curPropsInfo->propsObject);
  // The id ties the prop to its kind: Attach uses it to find the one to replace, and FlyBack to
  // find the slot to return to.
  if (prop) prop->AddComponent<PlacedProp>().id = container->curPropsInfo->id;
  return prop;
}

void PropsScreen::BeginDrag(engine::SceneObject& item, const engine::PointerEventData& eventData) {
  if (_dragStarted) return;
  // The prop is made before the icon is touched, so a slot with nothing to place keeps its icon
  // visible.
  _currDragObject = MakeProp(item);
  if (!_currDragObject) return;
  _currDragObjectCanvasGroup = item.GetComponent<engine::CanvasGroup>();
  if (engine::CanvasGroup* group = _currDragObjectCanvasGroup.Get()) {
    group->alpha = 0;
    group->blocksRaycasts = false;
  }
  _dragStarted = true;
  FollowPointer(eventData.position);
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(pickUpSFX);
}

void PropsScreen::FollowPointer(engine::Vec2 screen) {
  engine::SceneObject* prop = _currDragObject.Get();
  engine::Camera* camera = mainCamera.Get();
  if (!prop || !camera) return;
  // The distance from the camera to the plane z = 0, where the props are held: a camera at z = -10
  // gives a depth of 10.
  float depth = -camera->GetTransform().position().z;
  engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  prop->GetTransform().SetPosition({world.x, world.y, 0});
}

void PropsScreen::EndDrag() {
  engine::CanvasGroup* icon = _currDragObjectCanvasGroup.Get();
  // The icon takes touches again at once, but becomes visible at different moments: right away
  // when the prop lands on the car, or at the end of the flight when it goes back.
  if (icon) icon->blocksRaycasts = true;
  engine::SceneObject* prop = _currDragObject.Get();
  if (prop) {
    if (IsMouseOnCarCollider()) {
      Attach(*prop);
      if (icon) icon->alpha = 1;
    } else {
      FlyBack(*prop, icon);
    }
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(dropSFX);
  } else if (icon) {
    icon->alpha = 1;
  }
  _currDragObject.Reset();
  _currDragObjectCanvasGroup.Reset();
  _dragStarted = false;
  _movingPlaced = false;
}

void PropsScreen::PlaceOnRoof(engine::SceneObject& item) {
  CarCustomizationScene* scene = SceneController();
  game::CarUIManager* car = scene ? scene->CarUIManager() : nullptr;
  if (_dragStarted || !car) return;
  car->Prepare();
  engine::SceneObject* prop = MakeProp(item);
  if (!prop) return;
  // Sat on the roof, the picture's lower part resting on the roofline: above the middle, or beside the
  // props of other kinds already there, so taps never pile props on one spot.
  engine::Vec2 half;
  if (auto* picture = prop->GetComponentInChildren<engine::SpriteRenderer>(true))
    half = picture->GetBounds().extents.xy();
  int32_t kind = prop->GetComponent<PlacedProp>() ? prop->GetComponent<PlacedProp>()->id : 0;
  auto placeAt = [&](float across) {
    engine::Vec2 roof = car->RoofPoint(across);
    // The centre sits 0.7 of the half height above the roofline: with a half height of 1, the
    // bottom edge reaches 0.3 below it.
    return engine::Vec2{roof.x, roof.y + half.y * 0.7f};
  };
  auto isFree = [&](engine::Vec2 at) {
    for (PlacedProp* other : car->PlacedProps()) {
      auto* picture = other->Owner().GetComponentInChildren<engine::SpriteRenderer>();
      // A prop of the same kind does not block a spot, since Attach removes it anyway.
      if (other->id == kind || !picture) continue;
      engine::Bounds b = picture->GetBounds();
      // A spot is taken when the boxes come close on both axes, with a little overlap allowed. Two
      // props of half width 1 clash below 1.6 apart across, not 2, and then only if they are close
      // in height too.
      if (std::fabs(at.x - b.center.x) < (half.x + b.extents.x) * 0.8f &&
          std::fabs(at.y - b.center.y) < (half.y + b.extents.y) * 0.8f)
        return false;
    }
    return true;
  };
  // The middle is also the fallback: when all five spots are taken, the prop goes there
  // regardless.
  engine::Vec2 at = placeAt(0.5f);
  for (float across : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
    if (isFree(placeAt(across))) {
      at = placeAt(across);
      break;
    }
  }
  // The position must be set before Attach, which keeps the place where it finds the prop.
  prop->GetTransform().SetPosition({at.x, at.y, 0});
  Attach(*prop);
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(dropSFX);
}

void PropsScreen::Attach(engine::SceneObject& prop) {
  CarCustomizationScene* scene = SceneController();
  game::CarUIManager* car = scene ? scene->CarUIManager() : nullptr;
  engine::SceneObject* propsParent = car ? car->propsParent.Get() : nullptr;
  if (!propsParent) {
    engine::Destroy(&prop);
    return;
  }
  // A prop moved about on the car can be among the placed props itself, so the owners are compared
  // as well as the ids; otherwise it would destroy itself.
  if (auto* placed = prop.GetComponent<PlacedProp>()) {
    // One crown, one flag: the car never becomes a pile of the same thing.
    for (PlacedProp* other : car->PlacedProps())
      if (other->id == placed->id && &other->Owner() != &prop) engine::DestroyImmediate(&other->Owner());
  }
  prop.SetParent(propsParent, true);
  // Upright on the body, however the car leans as it settles: kept as a place alone, it comes back
  // exactly as it sat.
  engine::Transform& t = prop.GetTransform();
  engine::Vec3 place = t.localPosition();
  t.SetLocalPosition({place.x, place.y, 0});
  t.SetLocalRotation(engine::Quat());
  scene->SaveDecorations();
}

void PropsScreen::FlyBack(engine::SceneObject& prop, engine::CanvasGroup* icon) {
  CarCustomizationScene* scene = SceneController();
  // Read before the prop is given its new parent below, after which the answer would be lost.
  bool wasOnCar =
      prop.Parent() && scene && scene->CarUIManager() && prop.Parent() == scene->CarUIManager()->propsParent.Get();
  // Off the car, it belongs to the garage: it goes with the scene if the scene goes first.
  if (scene) prop.SetParent(&scene->Owner(), true);
  // Saved once the prop has left the car. A new prop from the list was never on it, so nothing
  // needs saving.
  if (wasOnCar) scene->SaveDecorations();
  PlacedProp* placed = prop.GetComponent<PlacedProp>();
  engine::SceneObject* slot = placed ? IconOfKind(placed->id) : nullptr;
  engine::Camera* camera = mainCamera.Get();
  std::optional<engine::Vec2> screen = slot ? engine::ScreenLocation::Of(*slot) : std::nullopt;
  engine::Ref<engine::CanvasGroup> iconRef(icon);
  // Runs when the flight ends, by which time the icon or the prop may be gone, hence the Refs. A
  // prop moved from the car comes without an icon.
  auto arrived = [iconRef, propRef = engine::Ref<engine::SceneObject>(&prop)] {
    if (engine::CanvasGroup* group = iconRef.Get()) group->alpha = 1;
    if (engine::SceneObject* p = propRef.Get()) engine::Destroy(p);
  };
  // With no camera or no slot on screen there is nowhere to fly to, so the end of the flight
  // happens at once.
  if (!camera || !screen) {
    arrived();
    return;
  }
  float depth = -camera->GetTransform().position().z;
  engine::Vec3 target = camera->ScreenToWorldPoint({screen->x, screen->y, depth});
  engine::Tween::Move(prop, {target.x, target.y, prop.GetTransform().position().z}, FLY_BACK_SECONDS)
      .SetEase(engine::Ease::InQuad)
      .OnComplete(arrived);
}

engine::SceneObject* PropsScreen::PlacedPropUnderPointer() const {
  CarCustomizationScene* scene = SceneController();
  game::CarUIManager* car = scene ? scene->CarUIManager() : nullptr;
  engine::Camera* camera = mainCamera.Get();
  if (!car || !camera) return nullptr;
  engine::Vec2 screen = PointerWorld::Screen();
  float depth = -camera->GetTransform().position().z;
  engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  std::vector<PlacedProp*> props = car->PlacedProps();
  // The last attached is drawn last, on top.
  for (auto it = props.rbegin(); it != props.rend(); ++it) {
    auto* picture = (*it)->Owner().GetComponentInChildren<engine::SpriteRenderer>();
    if (!picture) continue;
    engine::Bounds b = picture->GetBounds();
    // The test uses the picture's whole box, edges included, so a press on an empty corner of the
    // picture also picks the prop up.
    if (world.x >= b.min().x && world.x <= b.max().x && world.y >= b.min().y && world.y <= b.max().y)
      return &(*it)->Owner();
  }
  return nullptr;
}

engine::SceneObject* PropsScreen::IconOfKind(int32_t id) const {
  for (const auto& ref : _propsUIContainerList) {
    PropsUIContainer* container = ref.Get();
    if (!container || !container->curPropsInfo || container->curPropsInfo->id != id) continue;
    auto* draggable = container->Owner().GetComponentInChildren<Draggable>(true);
    // The flight aims at the draggable icon inside the slot, or at the slot itself when it has
    // none.
    return draggable ? &draggable->Owner() : &container->Owner();
  }
  return nullptr;
}

}  // namespace game
