/*
 * Copies the brush's settings into the paint material's shader properties and takes the opacity
 * from the touch pressure. UpdateBrush has to run before the draw that uses the material, because
 * the setters alone change only the brush's own fields. Without a material it does nothing, and
 * the stored opacity stays as it was.
 */
#include "game/painting/Brush.h"

#include "engine/core/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace game {

DD_REGISTER_DATA_ASSET(Brush)

void Brush::Describe(engine::TypeBuilder<Brush>& t) {
  t.Field("paintMaterial", &Brush::paintMaterial)
      .Field("brushScale", &Brush::brushScale)
      .Field("brushRotation", &Brush::brushRotation)
      .Field("brushTexture", &Brush::brushTexture)
      .Field("brushColor", &Brush::brushColor)
      .Field("brushOpacity", &Brush::brushOpacity)
      .Field("useEraser", &Brush::useEraser);
}

float Brush::FirstTouchPressure() {
  if (engine::Input::touchCount() == 0) return 1.0f;
  return engine::Input::GetTouch(0).pressure;
}

void Brush::UpdateBrush(engine::Vec2 brushPosition, const engine::Mat4& trs) {
  if (!paintMaterial) return;
  paintMaterial->SetMatrix("_TRSMatrix", trs);
  paintMaterial->SetColor("_BrushColor", brushColor);
  paintMaterial->SetTexture("_BrushTex", brushTexture);
  paintMaterial->SetVector("_BrushPosition", {brushPosition.x, brushPosition.y, 0, 0});
  paintMaterial->SetFloat("_BrushScale", brushScale);
  paintMaterial->SetFloat("_BrushRotation", brushRotation);
  paintMaterial->SetFloat("_UseEraser", static_cast<float>(useEraser));
  // Replaces whatever SetBrushOpacity stored, so after a stamp BrushOpacity() reports the pressure
  // that stamp was painted with.
  brushOpacity = FirstTouchPressure();
  paintMaterial->SetFloat("_BrushOpacity", brushOpacity);
}

}  // namespace game
