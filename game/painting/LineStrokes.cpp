/*
 * Keeps a line in two places, the renderer's positions and the caller's point list; Begin sets
 * both up and Extend appends to each.
 */
#include "game/painting/LineStrokes.h"

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Instantiate.h"

namespace game {

engine::SceneObject* LineStrokes::Begin(const std::shared_ptr<engine::ObjectTemplate>& linePrefab, engine::Vec2 start,
                                        engine::Ref<engine::LineRenderer>& line, std::vector<engine::Vec2>& points) {
  engine::SceneObject* copy = linePrefab ? engine::Instantiate(linePrefab, {0, 0, 0}, {}) : nullptr;
  line = copy ? copy->GetComponent<engine::LineRenderer>() : nullptr;
  points.clear();
  if (!line) {
    engine::Log::Line("LineStrokes: the line template is missing or has no line renderer");
    return copy;
  }
  points.push_back(start);
  points.push_back(start);
  // SetPosition below needs slots 0 and 1; a template with more positions keeps its count.
  if (line->PositionCount() < 2) line->SetPositionCount(2);
  line->SetPosition(0, {start.x, start.y, 0});
  line->SetPosition(1, {start.x, start.y, 0});
  return copy;
}

void LineStrokes::Extend(engine::LineRenderer* line, engine::Vec2 point, std::vector<engine::Vec2>& points) {
  // The list grows even without a renderer, so it can hold points that no line shows.
  points.push_back(point);
  if (!line) return;
  line->SetPositionCount(line->PositionCount() + 1);
  // Raising the count from 2 to 3 makes index 2 the new last slot.
  line->SetPosition(line->PositionCount() - 1, {point.x, point.y, 0});
}

}  // namespace game
