/*
 * Follows the palette by polling it each frame: the drawing area is switched on or off with the
 * crayon flag, and while it is on, the stamp template's colour and scale are copied to the line
 * template. No palette counts as crayon not chosen.
 */
#include "game/painting/CrayonTool.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/painting/ColorManager.h"
#include "game/painting/DrawLine.h"

namespace game {

DD_REGISTER_COMPONENT(CrayonTool)

void CrayonTool::Describe(engine::TypeBuilder<CrayonTool>& t) {
  t.Field("drawingArea", &CrayonTool::drawingArea).Field("widthPerScale", &CrayonTool::widthPerScale);
}

void CrayonTool::OnFrame() {
  engine::SceneObject* area = drawingArea.Get();
  if (!area) return;
  ColorManager* palette = ColorManager::instance.Get();
  bool chosen = palette && palette->IsCrayon;
  // Switches only on a change, so SetActive is not called again in every frame.
  if (area->ActiveSelf() != chosen) area->SetActive(chosen);
  if (!chosen) return;
  // Like the stamp, the template carries the choice, so each new line is drawn as chosen.
  auto* drawer = area->GetComponent<DrawLine>();
  auto* line = drawer && drawer->LinePrefab ? drawer->LinePrefab->Root().GetComponent<engine::LineRenderer>() : nullptr;
  if (!line) return;
  if (engine::SpriteRenderer* stamp = palette->BrushRenderer()) line->startColor = line->endColor = stamp->color;
  if (palette->BrushPrefab) {
    float width = palette->BrushPrefab->Root().GetTransform().localScale().x * widthPerScale;
    line->startWidth = line->endWidth = width;
  }
}

}  // namespace game
