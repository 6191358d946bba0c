// The steps the stamp picture can take back: each stroke (the stamps and crayon lines made from a
// press to its release) and each clearing of the picture. Undo removes a stroke's objects, or shows a
// cleared picture again; the oldest steps go once there are more than STEPS (a cleared picture then
// goes for good).
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class DrawingHistory : public engine::Behaviour {
  DD_TYPE(DrawingHistory)

 public:
  static constexpr size_t STEPS = 20;

  void OnFrame() override;
  // Bound to the undo button.
  void Undo();
  // Hides every stamp, line and sticker of the picture as one step (the bubble button held full).
  void ClearDrawing();
  size_t Steps() const { return _steps.size(); }

 private:
  struct Step {
    bool cleared = false;
    std::vector<engine::Ref<engine::SceneObject>> objects;
  };
  // The picture's shown objects: stamps and crayon lines (tagged "Brush") and stickers.
  static std::vector<engine::SceneObject*> Drawing();
  void Push(Step step);

  bool _stroking = false;
  std::vector<engine::ObjectId> _before;
  std::deque<Step> _steps;
};

}  // namespace game
