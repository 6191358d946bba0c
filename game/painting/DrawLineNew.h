// A collider that starts a line where it is pressed and adds one point; it does not follow the drag.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class LineRenderer;
class ObjectTemplate;
}  // namespace engine

namespace game {

class DrawLineNew : public engine::Behaviour {
  DD_TYPE(DrawLineNew)

 public:
  std::shared_ptr<engine::ObjectTemplate> LinePrefab;
  engine::Ref<engine::SceneObject> CurrentLine;
  engine::Ref<engine::LineRenderer> linerenderer;
  std::vector<engine::Vec2> fingerPositions;

  void CreateLine();
  void UpdateLine(engine::Vec2 point);

  void OnPointerHoverOver() override;
};

}  // namespace game
