// A brush of the painter (one for painting, one for stickers): the stamp's shape, size, turn, tint,
// opacity and eraser flag, written into the paint material at every stamp.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace game {

class Brush : public engine::DataAsset {
  DD_TYPE(Brush)

 public:
  const std::shared_ptr<engine::Material>& PaintMaterial() const { return paintMaterial; }
  void SetPaintMaterial(std::shared_ptr<engine::Material> m) { paintMaterial = std::move(m); }
  float BrushScale() const { return brushScale; }
  void SetBrushScale(float s) { brushScale = s; }
  float BrushRotation() const { return brushRotation; }
  void SetBrushRotation(float degrees) { brushRotation = degrees; }
  const std::shared_ptr<engine::Texture2D>& BrushTexture() const { return brushTexture; }
  void SetBrushTexture(std::shared_ptr<engine::Texture2D> t) { brushTexture = std::move(t); }
  engine::Color BrushColor() const { return brushColor; }
  void SetBrushColor(engine::Color c) { brushColor = c; }
  float BrushOpacity() const { return brushOpacity; }
  void SetBrushOpacity(float o) { brushOpacity = o; }
  int32_t UseEraser() const { return useEraser; }
  void SetUseEraser(int32_t e) { useEraser = e; }

  // Writes the stamp inputs into the paint material: position in the buffer's 0..1 coordinates and
  // the stamp transform, then the opacity from the pressure of the first touch.
  void UpdateBrush(engine::Vec2 brushPosition, const engine::Mat4& trs);

  // The pressure of the first touch. Mouse input has no pressure, and neither has the frame after a
  // finger lifts (when a dropped sticker is stamped): both paint at full opacity.
  static float FirstTouchPressure();

 private:
  std::shared_ptr<engine::Material> paintMaterial;
  float brushScale = 0.1f;
  float brushRotation = 0;
  std::shared_ptr<engine::Texture2D> brushTexture;
  engine::Color brushColor = engine::Color::White();
  float brushOpacity = 1;
  int32_t useEraser = 0;
};

}  // namespace game
