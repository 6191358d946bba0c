// The line growth the line-drawing components share: a new line object from a template starting with
// two copies of one point, and one point more at a time.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
class ObjectTemplate;
class SceneObject;
}  // namespace engine

namespace game {

class LineStrokes {
 public:
  // Copies the template at the origin and starts its line at `start`; the copy, or nullptr (with a log
  // line) when the template is missing or has no line renderer.
  static engine::SceneObject* Begin(const std::shared_ptr<engine::ObjectTemplate>& linePrefab, engine::Vec2 start,
                                    engine::Ref<engine::LineRenderer>& line, std::vector<engine::Vec2>& points);
  // Appends a point to the line.
  static void Extend(engine::LineRenderer* line, engine::Vec2 point, std::vector<engine::Vec2>& points);
};

}  // namespace game
