// The stamping painter: while the child paints over its area it drops one copy of the palette's stamp
// at the pointer every frame, collected under the drawing store; leaving the area while painting
// splashes paint drops (decal tool) or blows soap bubbles that clear the stamps (eraser tool).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {
class ObjectTemplate;
}  // namespace engine

namespace game {

class Paint2D : public engine::Behaviour,
                public engine::IPointerDownHandler,
                public engine::IPointerClickHandler,
                public engine::IPointerUpHandler,
                public engine::IPointerEnterHandler,
                public engine::IPointerExitHandler,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
  DD_TYPE(Paint2D)

 public:
  static constexpr const char* STORE_TAG = "CarLineStore";
  static constexpr const char* STAMP_TAG = "Brush";
  static constexpr const char* STICKER_TAG = "StickersPrefab";
  // Bubbles of one eraser effect, and how long the stamps outlive it.
  static constexpr int BUBBLE_COUNT = 6;
  static constexpr float CLEAR_DELAY = 4;

  std::shared_ptr<engine::ObjectTemplate> PaintDropPrefab;
  std::shared_ptr<engine::ObjectTemplate> BubblePrefab;
  std::shared_ptr<engine::ObjectTemplate> BrushPrefab;
  bool ShowVar = false;
  engine::Ref<engine::SceneObject> Storer;
  bool inside = false;
  int32_t UpCount = 0;

  void OnFirstFrame() override;
  void OnFrame() override;

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerClick(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnPointerEnter(const engine::PointerEventData& eventData) override;
  void OnPointerExit(const engine::PointerEventData& eventData) override;
  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;

 private:
  void ExitEffects();
};

}  // namespace game
