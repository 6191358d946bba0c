/*
 * Turns pointer events into line strokes, using two flags: Draw while the pointer is inside and
 * Down while it is pressed. A line begins when the second of the two becomes true, whichever comes
 * first, and drags extend it while Draw holds. LineStrokes does the building, and it shares the
 * line reference and the point list kept here.
 */
#include "game/painting/DrawLine.h"

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/painting/LineStrokes.h"
#include "game/painting/PointerWorld.h"

namespace game {

DD_REGISTER_COMPONENT(DrawLine)

void DrawLine::Describe(engine::TypeBuilder<DrawLine>& t) { t.Field("LinePrefab", &DrawLine::LinePrefab); }

void DrawLine::CreateLine() {
  CurrentLine = LineStrokes::Begin(LinePrefab, PointerWorld::Position(), linerenderer, fingerPositions);
}

void DrawLine::UpdateLine(engine::Vec2 point) { LineStrokes::Extend(linerenderer.Get(), point, fingerPositions); }

void DrawLine::OnFrame() {
  if (!Draw) fingerPositions.clear();
}

void DrawLine::OnPointerDown(const engine::PointerEventData&) {
  engine::Log::Line("Down");
  Down = true;
  if (Draw) CreateLine();
}

void DrawLine::OnPointerEnter(const engine::PointerEventData&) {
  engine::Log::Line("Enter");
  Draw = true;
  // Leaving and coming back with the pointer still pressed starts a second line, so the two parts
  // are not joined across the outside.
  if (Down) CreateLine();
}

void DrawLine::OnPointerExit(const engine::PointerEventData&) {
  engine::Log::Line("Exit");
  Draw = false;
  // The points belong to the stroke that ended at the edge; the line object itself is left in
  // place.
  fingerPositions.clear();
}

void DrawLine::OnPointerUp(const engine::PointerEventData&) {
  engine::Log::Line("Up");
  // Draw stays set because the pointer may still be inside, so the next press can start a line
  // without a new enter event.
  Down = false;
}

void DrawLine::OnPointerClick(const engine::PointerEventData&) { engine::Log::Line("Click"); }

void DrawLine::OnDrag(const engine::PointerEventData& eventData) {
  if (Draw) UpdateLine(PointerWorld::ToWorld(eventData.position));
}

}  // namespace game
