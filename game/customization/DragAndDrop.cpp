/*
 * Spreads one drag over several callbacks: a press while hovering selects the item, the frame
 * update follows the pointer and settles the release, and trigger contacts keep _target and OnCar
 * current. The tags read in OnWake decide which contacts count. While an item is held, the
 * palette's IsGrab is on.
 */
#include "game/customization/DragAndDrop.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Constants.h"
#include "game/painting/ColorManager.h"
#include "game/painting/PointerWorld.h"

namespace game {

DD_REGISTER_COMPONENT(DragAndDrop)
void DragAndDrop::Describe(engine::TypeBuilder<DragAndDrop>& t) {
  t.Field("StickersPrefab", &DragAndDrop::StickersPrefab);
}

namespace {

void SetGrab(bool grab) {
  if (ColorManager* palette = ColorManager::instance.Get()) palette->IsGrab = grab;
}

}  // namespace

void DragAndDrop::OnWake() {
  if (CompareTag(STICKERS_TAG)) IsStickers = true;
  if (CompareTag(WHEELS_TAG)) IsWheels = true;
  if (CompareTag(CAR_BODY_OPTIONS_TAG)) IsCarBody = true;
}

void DragAndDrop::OnFirstFrame() { initialPos = GetTransform().position().xy(); }

void DragAndDrop::OnPointerHoverOver() {
  if (!PointerWorld::PressedThisFrame()) return;
  // A sticker already on the car cannot be selected again; wheel and body pictures can be.
  if ((IsStickers && !OnCar) || IsWheels || IsCarBody) Selected = true;
}

void DragAndDrop::OnFrame() {
  if (!Selected) return;
  engine::Transform& t = GetTransform();
  engine::Vec2 at = PointerWorld::Position();
  t.SetPosition({at.x, at.y, t.position().z});
  SetGrab(true);
  if (!PointerWorld::ReleasedThisFrame()) return;
  // Must run before the position test below, because PutOn sets Put. An applied wheel picture
  // therefore also returns to its start, while a sticker with OnCar still true stays where it was
  // released.
  if (engine::SceneObject* target = _target.Get()) PutOn(*target);
  Selected = false;
  SetGrab(false);
  if (Put || !OnCar) t.SetPosition({initialPos.x, initialPos.y, t.position().z});
}

void DragAndDrop::OnTriggerStay(engine::Collider2D& other) {
  engine::SceneObject& target = other.Owner();
  bool wheelOnWheel =
      IsWheels && (target.CompareTag(Constants::FRONT_WHEEL_TAG) || target.CompareTag(Constants::BACK_WHEEL_TAG));
  bool bodyOnBody = IsCarBody && target.CompareTag(CAR_BODY_TAG);
  if (wheelOnWheel || bodyOnBody) {
    engine::Log::Line("Collision");
    // The latest matching contact wins when the item touches two wheels.
    _target = &target;
  }
  if (IsStickers && target.CompareTag(CAR_BODY_TAG)) {
    OnCar = true;
    if (auto* own = GetComponent<engine::SpriteRenderer>())
      own->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
  }
}

void DragAndDrop::PutOn(engine::SceneObject& target) {
  engine::Log::Line("Released");
  auto* own = GetComponent<engine::SpriteRenderer>();
  auto* theirs = target.GetComponent<engine::SpriteRenderer>();
  if (own && theirs) theirs->sprite = own->sprite;
  Put = true;
}

void DragAndDrop::OnTriggerEnd(engine::Collider2D& other) {
  // Cleared only for the remembered target: leaving the front wheel when the back one is already
  // remembered keeps the back one.
  if (_target.Get() == &other.Owner()) _target.Reset();
  if (!IsStickers || !other.Owner().CompareTag(CAR_BODY_TAG)) return;
  OnCar = false;
  engine::Log::Line("OffCar");
  if (auto* own = GetComponent<engine::SpriteRenderer>()) own->maskInteraction = engine::SpriteMaskInteraction::None;
}

void DragAndDrop::OnPointerUp(const engine::PointerEventData&) {
  if (!OnCar) return;
  if (StickersPrefab) {
    engine::Vec2 at = PointerWorld::Position();
    engine::Instantiate(*StickersPrefab, engine::Vec3{at.x, at.y, 0}, engine::Quat());
  }
  // Allows one stamp per landing; another needs a new contact with the body to set OnCar.
  OnCar = false;
}

// Only logs the press; picking up happens in OnPointerHoverOver.
IInput* DragAndDrop::OnPointerDown(const engine::PointerEventData&) {
  engine::Log::Line("Event aaya");
  return nullptr;
}

}  // namespace game
