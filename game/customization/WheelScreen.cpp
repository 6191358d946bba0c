#include "game/customization/WheelScreen.h"

#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/AudioSystem.h"
#include "game/customization/CarCustomizationScene.h"
#include "game/customization/CarUIManager.h"
#include "game/customization/ItemList.h"
#include "game/customization/WheelMouseOver.h"

namespace game {

DD_REGISTER_COMPONENT(WheelScreen)
void WheelScreen::Describe(engine::TypeBuilder<WheelScreen>& t) {
  t.Field("_spawncontainer", &WheelScreen::_spawncontainer)
      .Field("_wheelUiContainerPrefab", &WheelScreen::_wheelUiContainerPrefab)
      .Field("swapSFX", &WheelScreen::swapSFX);
}

void WheelScreen::OnWake() {
  engine::Ref<WheelScreen> self(this);
  if (AudioSystem* audio = AudioSystem::Instance())
    audio->LoadAudioClip(swapSFX, [self](const std::string& key) {
      if (self) self->swapSFX = key;
    });
}

void WheelScreen::Init(game::UIController* controller) {
  UIScreen::Init(controller);
  SpawnWheels();
}

void WheelScreen::OnEnabled() {
  OpenScreen();
  Draggable::OnDraggableEvent.Add(this, &WheelScreen::DraggableEventHandler);
}

void WheelScreen::OnDisabled() {
  CloseScreen();
  Draggable::OnDraggableEvent.Remove(this, &WheelScreen::DraggableEventHandler);
}

void WheelScreen::SpawnWheels() {
  CarCustomizationScene* scene = SceneController();
  if (!scene) return;
  for (const auto& info : scene->WheelInfoList()) {
    WheelUIContainer* container = ItemList::Spawn<WheelUIContainer>(_wheelUiContainerPrefab, _spawncontainer);
    if (!container) continue;
    container->Init(info);
    _wheelUIContainerList.emplace_back(container);
  }
}

void WheelScreen::DraggableEventHandler(engine::SceneObject* item, Draggable::DragObjectType type,
                                        Draggable::DragBehaviour phase, const engine::PointerEventData&) {
  if (type != Draggable::DragObjectType::WHEEL || !item) return;
  if (phase == Draggable::DragBehaviour::OnPointerClickHandler) {
    // A tap in the list: children tap before they drag, so the design goes on both wheels.
    CarCustomizationScene* scene = SceneController();
    CarUIManager* car = scene ? scene->CarUIManager() : nullptr;
    if (!car) return;
    car->Prepare();
    WheelUIContainer* container = item->GetComponentInParent<WheelUIContainer>();
    bool fitted = false;
    for (engine::SceneObject* wheel : {car->FrontWheel(), car->BackWheel()}) fitted |= PutOn(wheel, container);
    if (fitted) Announce();  // one save and one sound for the pair
    return;
  }
  if (phase != Draggable::DragBehaviour::OnEndDrag) return;
  if (!WheelMouseOver::ISMOUSEOVERONWHEEL) return;
  WheelMouseOver::ISMOUSEOVERONWHEEL = false;
  engine::SceneObject* wheel = WheelMouseOver::WheelObject.Get();
  if (!wheel) return;
  engine::Log::Write("Wheel Dragged Succesfully ", wheel->name);
  // The drag layer has already put the icon back into its slot, so the slot is above it again.
  AttachWheel(wheel, item->GetComponentInParent<WheelUIContainer>());
}

void WheelScreen::AttachWheel(engine::SceneObject* wheelObject, WheelUIContainer* container) {
  if (PutOn(wheelObject, container)) Announce();
}

bool WheelScreen::PutOn(engine::SceneObject* wheelObject, WheelUIContainer* container) {
  if (!wheelObject || !container || !container->WheelInfo()) return false;
  if (!FitWheel(*wheelObject, *container->WheelInfo())) return false;
  if (CarCustomizationScene* scene = SceneController())
    if (game::CarUIManager* car = scene->CarUIManager())
      car->SetWheelDesign(*wheelObject, container->WheelInfo()->wheelId);
  return true;
}

void WheelScreen::Announce() {
  if (CarCustomizationScene* scene = SceneController()) scene->SaveDecorations();
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(swapSFX);
}

bool WheelScreen::FitWheel(engine::SceneObject& wheelObject, const WheelInfo& design) {
  const std::shared_ptr<engine::Sprite>& sprite = design.actualWheelSprite;
  auto* renderer = wheelObject.GetComponentInChildren<engine::SpriteRenderer>(true);
  auto* collider = wheelObject.GetComponent<engine::CircleCollider2D>();
  if (!sprite || !renderer || !collider) {
    engine::Log::Write("WheelScreen: ", wheelObject.Path(), " has no wheel picture or round collider to fit");
    return false;
  }
  float halfWidth = sprite->GetBounds().extents.x;
  if (halfWidth <= 0) return false;
  // The picture's half-width becomes the collider's radius; the wheel's physics stay as they were.
  float radius = collider->Radius();
  float s = radius / halfWidth;
  engine::Transform& picture = renderer->GetTransform();
  if (&renderer->Owner() == &wheelObject) {
    // The picture sits on the wheel body itself, so its scale would grow or shrink the collider too:
    // the radius is given back in the new scale, so the wheel keeps its size in the world.
    float worldRadius = radius * picture.localScale().x;
    s = worldRadius / halfWidth;
    collider->SetRadius(worldRadius / s);
  }
  picture.SetLocalScale({s, s, s});
  renderer->sprite = sprite;
  return true;
}

}  // namespace game
