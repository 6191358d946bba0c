/*
 * Turns a press on a hovered collider into a new line: the hover callback has LineStrokes fill the
 * renderer reference and the point list, then extends that same pair.
 */
#include "game/painting/DrawLineNew.h"

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/painting/LineStrokes.h"
#include "game/painting/PointerWorld.h"

namespace game {

DD_REGISTER_COMPONENT(DrawLineNew)

void DrawLineNew::Describe(engine::TypeBuilder<DrawLineNew>& t) { t.Field("LinePrefab", &DrawLineNew::LinePrefab); }

void DrawLineNew::CreateLine() {
  CurrentLine = LineStrokes::Begin(LinePrefab, PointerWorld::Position(), linerenderer, fingerPositions);
}

void DrawLineNew::UpdateLine(engine::Vec2 point) { LineStrokes::Extend(linerenderer.Get(), point, fingerPositions); }

void DrawLineNew::OnPointerHoverOver() {
  engine::Log::Line("MouseOverMe");
  if (!PointerWorld::PressedThisFrame()) return;
  CreateLine();
  // When Begin succeeds it has already stored the press point twice, so fingerPositions now holds
  // three.
  UpdateLine(PointerWorld::Position());
}

}  // namespace game
