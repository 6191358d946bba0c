// The paint tab: a row of paint bottles whose colours feed the paint brush, and an eraser beside them.
// While it is shown the painter paints the car body wherever the child's finger goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "game/customization/PaintData.h"
#include "game/customization/UIScreen.h"

namespace game {

class Brush;
class SpritePaint;

class PaintScreen : public UIScreen {
  DD_TYPE(PaintScreen)
 public:
  engine::Ref<engine::Transform> content;
  engine::AssetReference bottlePrefabRef;
  std::vector<PaintData> paintData;
  // The eraser's picture: it stands taller while the eraser is chosen, as a chosen bottle does.
  engine::Ref<engine::Transform> eraser;

  int32_t CurrentIndex() const { return _currentIndex; }
  const std::shared_ptr<game::Brush>& BrushData() const { return _brushData; }

  void Init(game::UIController* controller) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnBottleSelect(int32_t newIndex);
  // Bound to the eraser's button: the brush takes paint off until a bottle is chosen again.
  void ChooseEraser();
  bool Erasing() const { return _erasing; }

 private:
  engine::Routine SetupPaintBottles();
  SpritePaint* Painter() const;
  void SetErasing(bool erasing);

  std::shared_ptr<engine::ObjectTemplate> _bottlePrefab;
  int32_t _currentIndex = 0;
  bool _erasing = false;
  std::shared_ptr<game::Brush> _brushData;
};

}  // namespace game
