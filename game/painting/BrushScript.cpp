/*
 * Appends one vertex to the line renderer in each frame from the press to the release, at the
 * pointer's place in the world. MouseDown carries the held state between frames, and VertexCount
 * is both the number of points so far and the index of the next one.
 */
#include "game/painting/BrushScript.h"

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/painting/PointerWorld.h"

namespace game {

DD_REGISTER_COMPONENT(BrushScript)

void BrushScript::Describe(engine::TypeBuilder<BrushScript>&) {}

void BrushScript::OnWake() { Line = GetComponent<engine::LineRenderer>(); }

void BrushScript::OnFrame() {
  if (PointerWorld::PressedThisFrame()) {
    MouseDown = true;
    AddPointerVertex();
  } else if (MouseDown) {
    AddPointerVertex();
  }
  // Tested after the append, so the release frame still adds its point.
  if (PointerWorld::ReleasedThisFrame()) MouseDown = false;
}

void BrushScript::AddPointerVertex() {
  engine::LineRenderer* line = Line.Get();
  if (!line) return;
  engine::Vec2 screen = PointerWorld::Screen();
  engine::Camera* camera = engine::Camera::Main();
  // The screen point at depth 0, as the camera converts it.
  engine::Vec3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : engine::Vec3(screen);
  // The count grows first so that the new index exists: with 3 points it becomes 4 and the point
  // goes to index 3.
  line->SetPositionCount(VertexCount + 1);
  line->SetPosition(VertexCount, world);
  VertexCount += 1;
}

}  // namespace game
