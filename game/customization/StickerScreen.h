// The sticker tab: a list of stickers. Pressing one loads its decal into the sticker brush; dropping
// it over the car asks the painter to stamp it into the body's paint where it was dropped.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "game/customization/Draggable.h"
#include "game/customization/StickerUIContainer.h"
#include "game/customization/UIScreen.h"

namespace game {

class SpritePaint;

class StickerScreen : public UIScreen {
  DD_TYPE(StickerScreen)
 public:
  engine::Ref<engine::Transform> _spawncontainer;
  std::shared_ptr<engine::ObjectTemplate> _stickerUIContainerPrefab;

  const std::vector<engine::Ref<StickerUIContainer>>& StickerUIContainers() const { return _stickerUIContainerList; }

  void Init(game::UIController* controller) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void SpawnSticker();
  void OnDraggableEventHandler(engine::SceneObject* item, Draggable::DragObjectType type,
                               Draggable::DragBehaviour phase, const engine::PointerEventData& eventData);

 private:
  SpritePaint* Painter() const;

  engine::Ref<engine::Camera> _mainCamera;
  std::vector<engine::Ref<StickerUIContainer>> _stickerUIContainerList;
};

}  // namespace game
