/*
 * Fills the sticker list from the scene's catalogue and turns presses, drops and taps on it into
 * work for the painter. A press loads the sticker's decal and scale into the sticker brush; a
 * later drop or tap relies on that brush and carries no sticker of its own. The handler listens
 * while the screen is enabled, and hiding the screen also calls the painter's OnPaintWorkComepled.
 */
#include "game/customization/StickerScreen.h"

#include "engine/core/Log.h"
#include "game/customization/CarCustomizationScene.h"
#include "game/customization/CarUIManager.h"
#include "game/customization/ItemList.h"
#include "game/painting/Brush.h"
#include "game/painting/SpritePaint.h"

namespace game {

DD_REGISTER_COMPONENT(StickerScreen)
void StickerScreen::Describe(engine::TypeBuilder<StickerScreen>& t) {
  t.Field("_spawncontainer", &StickerScreen::_spawncontainer)
      .Field("_stickerUIContainerPrefab", &StickerScreen::_stickerUIContainerPrefab);
}

SpritePaint* StickerScreen::Painter() const {
  CarCustomizationScene* scene = SceneController();
  return scene ? scene->spritePaint.Get() : nullptr;
}

void StickerScreen::Init(game::UIController* controller) {
  UIScreen::Init(controller);
  SpawnSticker();
}

void StickerScreen::OnEnabled() {
  UIScreen::OnEnabled();
  // Added ahead of the initialised check, just as OnDisabled removes it ahead of its own, so the
  // two stay paired even before Init.
  Draggable::OnDraggableEvent.Add(this, &StickerScreen::OnDraggableEventHandler);
  if (!IsInitialised()) return;
  if (SpritePaint* painter = Painter()) painter->UpdateStickerBrush();
}

void StickerScreen::OnDisabled() {
  UIScreen::OnDisabled();
  Draggable::OnDraggableEvent.Remove(this, &StickerScreen::OnDraggableEventHandler);
  if (!IsInitialised()) return;
  if (SpritePaint* painter = Painter()) painter->OnPaintWorkComepled();
}

void StickerScreen::SpawnSticker() {
  CarCustomizationScene* scene = SceneController();
  if (!scene) return;
  _mainCamera = scene->gameCamera;
  for (const auto& info : scene->StickerInfoList()) {
    StickerUIContainer* container = ItemList::Spawn<StickerUIContainer>(_stickerUIContainerPrefab, _spawncontainer);
    if (!container) continue;
    container->Init(info);
    _stickerUIContainerList.emplace_back(container);
  }
}

void StickerScreen::OnDraggableEventHandler(engine::SceneObject* item, Draggable::DragObjectType type,
                                            Draggable::DragBehaviour phase, const engine::PointerEventData&) {
  if (type != Draggable::DragObjectType::STICKER || !item) return;
  CarCustomizationScene* scene = SceneController();
  SpritePaint* painter = Painter();
  if (phase == Draggable::DragBehaviour::OnPointerDown) {
    // The item is the draggable part; the catalogue entry is held by its direct parent, the slot.
    engine::SceneObject* slot = item->Parent();
    StickerUIContainer* container = slot ? slot->GetComponent<StickerUIContainer>() : nullptr;
    Brush* brush = painter ? painter->stickerBrush.get() : nullptr;
    if (!container || !container->StickerInfo() || !brush) return;
    brush->SetBrushTexture(container->StickerInfo()->decalTexture);
    // Sticker size depends on the car. Without a current car the brush keeps the scale it had.
    if (scene && scene->currentCarCustomization)
      brush->SetBrushScale(scene->currentCarCustomization->stickerScaleFactor);
  } else if (phase == Draggable::DragBehaviour::OnEndDrag) {
    // A drop on the car just raises this static flag and stamps nothing here; a drop elsewhere
    // leaves it untouched.
    if (IsMouseOnCarCollider(_mainCamera.Get())) SpritePaint::DECAL_SPRITE = true;
  } else if (phase == Draggable::DragBehaviour::OnPointerClickHandler) {
    // A tap in the list: the sticker (chosen by the press) goes on the door.
    game::CarUIManager* car = scene ? scene->CarUIManager() : nullptr;
    // Unlike a drop, a tap stamps directly, at the car's door point instead of under the pointer.
    if (painter && car) painter->StampStickerAt(car->DoorPoint());
  }
}

}  // namespace game
