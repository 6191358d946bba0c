/*
 * Builds a row of paint bottles and turns the choice of a bottle or the eraser into settings of
 * the paint brush. Init takes the brush from the scene's painter and starts a routine that loads
 * the bottle template, makes a bottle for each paintData entry and enables the first. Bottle
 * clicks come back through OnBottleSelect and the eraser through ChooseEraser; both put down the
 * current bottle and go through SetErasing, which keeps the brush and the eraser's picture in
 * step.
 */
#include "game/customization/PaintScreen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/MethodRegistry.h"
#include "game/core/AssetLoader.h"
#include "game/customization/CarCustomizationScene.h"
#include "game/customization/UIController.h"
#include "game/painting/Brush.h"
#include "game/painting/SpritePaint.h"

namespace game {

DD_REGISTER_COMPONENT(PaintScreen)
DD_REGISTER_METHOD(PaintScreen, ChooseEraser)
void PaintScreen::Describe(engine::TypeBuilder<PaintScreen>& t) {
  t.Field("content", &PaintScreen::content)
      .Field("bottlePrefabRef", &PaintScreen::bottlePrefabRef)
      .Field("paintData", &PaintScreen::paintData)
      .Field("eraser", &PaintScreen::eraser);
}

SpritePaint* PaintScreen::Painter() const {
  CarCustomizationScene* scene = SceneController();
  return scene ? scene->spritePaint.Get() : nullptr;
}

void PaintScreen::Init(game::UIController* controller) {
  UIScreen::Init(controller);
  SpritePaint* painter = Painter();
  _brushData = painter ? painter->paintBrush : nullptr;
  // Run by the controller, so the bottles are made while this screen is still hidden.
  if (controller) controller->StartRoutine(SetupPaintBottles());
}

void PaintScreen::OnEnabled() {
  UIScreen::OnEnabled();
  if (!IsInitialised()) return;
  if (SpritePaint* painter = Painter()) painter->UpdatePaintBrush();
}

void PaintScreen::OnDisabled() {
  UIScreen::OnDisabled();
  if (!IsInitialised()) return;
  if (SpritePaint* painter = Painter()) painter->OnPaintWorkComepled();
}

engine::Routine PaintScreen::SetupPaintBottles() {
  // The load can outlast the screen, so the routine holds a Ref and checks it before touching any
  // member after the wait.
  engine::Ref<PaintScreen> self(this);
  if (!_bottlePrefab) {
    auto load = AssetLoader::Load<engine::ObjectTemplate>(bottlePrefabRef);
    co_await load;
    if (!self) co_return;
    _bottlePrefab = load->Result();
    if (!_bottlePrefab) {
      engine::Log::Write("PaintScreen: the bottle template cannot be loaded; no paint bottles");
      co_return;
    }
  }
  if (!content || paintData.empty()) co_return;
  for (size_t j = 0; j < paintData.size(); ++j) {
    engine::SceneObject* bottle = engine::Instantiate(*_bottlePrefab, &content->Owner());
    if (!bottle) continue;
    bottle->name += " " + std::to_string(j + 1);
    int32_t index = static_cast<int32_t>(j);
    // The callback keeps the index and a Ref, so a click does nothing once the screen is gone.
    paintData[j].Init(bottle->GetTransform(), [self, index] {
      if (self) self->OnBottleSelect(index);
    });
  }
  paintData[0].EnableBottle();
}

void PaintScreen::OnBottleSelect(int32_t newIndex) {
  if (newIndex < 0 || newIndex >= static_cast<int32_t>(paintData.size())) return;
  // Put down before the index moves on, while _currentIndex still names the old bottle.
  if (_currentIndex >= 0 && _currentIndex < static_cast<int32_t>(paintData.size()))
    paintData[_currentIndex].DisableBottle();
  _currentIndex = newIndex;
  SetErasing(false);
  if (_brushData) _brushData->SetBrushColor(paintData[newIndex].color);
}

void PaintScreen::ChooseEraser() {
  // _currentIndex stays as it is: choosing the same bottle again still passes through
  // OnBottleSelect, which ends the erasing.
  if (_currentIndex >= 0 && _currentIndex < static_cast<int32_t>(paintData.size()))
    paintData[_currentIndex].DisableBottle();
  SetErasing(true);
}

void PaintScreen::SetErasing(bool erasing) {
  _erasing = erasing;
  if (_brushData) _brushData->SetUseEraser(erasing ? 1 : 0);
  float s = erasing ? PaintData::CHOSEN_SCALE : 1.0f;
  if (engine::Transform* picture = eraser.Get()) picture->SetLocalScale({s, s, s});
}

}  // namespace game
