/*
 * Turns what was added during one press of the pointer into an undoable step, by comparing the
 * tagged objects shown at the press with those shown at the release. Strokes and clears share one
 * deque, newest at the back, so they are undone in strict reverse order. A clear only hides its
 * objects, which live on until the step is undone or grows too old.
 */
#include "game/painting/DrawingHistory.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/MethodRegistry.h"
#include "game/painting/Paint2D.h"
#include "game/painting/PointerWorld.h"

namespace game {

DD_REGISTER_COMPONENT(DrawingHistory)
DD_REGISTER_METHOD(DrawingHistory, Undo)
DD_REGISTER_METHOD(DrawingHistory, ClearDrawing)

void DrawingHistory::Describe(engine::TypeBuilder<DrawingHistory>&) {}

std::vector<engine::SceneObject*> DrawingHistory::Drawing() {
  std::vector<engine::SceneObject*> shown;
  // Objects hidden by a clear are skipped, so clearing an empty picture adds no step and the press
  // that cleared it leaves no stroke.
  for (const char* tag : {Paint2D::STAMP_TAG, Paint2D::STICKER_TAG})
    for (engine::SceneObject* o : engine::Runtime::FindAllWithTag(tag))
      if (o->ActiveInHierarchy()) shown.push_back(o);
  return shown;
}

void DrawingHistory::OnFrame() {
  if (PointerWorld::PressedThisFrame() && !_stroking) {
    _stroking = true;
    _before.clear();
    for (engine::SceneObject* o : Drawing()) _before.push_back(o->Id());
  }
  if (_stroking && !PointerWorld::Held()) {
    _stroking = false;
    Step stroke;
    for (engine::SceneObject* o : Drawing())
      if (std::find(_before.begin(), _before.end(), o->Id()) == _before.end()) stroke.objects.emplace_back(o);
    if (!stroke.objects.empty()) Push(std::move(stroke));
  }
}

void DrawingHistory::ClearDrawing() {
  Step clear{true, {}};
  for (engine::SceneObject* o : Drawing()) {
    o->SetActive(false);
    clear.objects.emplace_back(o);
  }
  if (!clear.objects.empty()) Push(std::move(clear));
}

void DrawingHistory::Undo() {
  // Undo pressed in the middle of nothing: the press that reached the button is no stroke.
  _stroking = false;
  if (_steps.empty()) return;
  Step step = std::move(_steps.back());
  _steps.pop_back();
  for (const auto& ref : step.objects) {
    engine::SceneObject* o = ref.Get();
    // The object may have been destroyed meanwhile, for instance by the eraser's bubbles.
    if (!o) continue;
    if (step.cleared) {
      o->SetActive(true);
    } else {
      engine::Destroy(o);
    }
  }
}

void DrawingHistory::Push(Step step) {
  _steps.push_back(std::move(step));
  // At 21 steps the front one goes; for a stroke only the record is dropped and its objects stay
  // in the picture.
  while (_steps.size() > STEPS) {
    // Too old to come back: a cleared picture is removed for good.
    if (_steps.front().cleared)
      for (const auto& ref : _steps.front().objects)
        if (engine::SceneObject* o = ref.Get()) engine::Destroy(o);
    _steps.pop_front();
  }
}

}  // namespace game
