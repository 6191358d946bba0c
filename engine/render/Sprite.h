// A picture to draw: a rectangle of a texture, a pivot (the point that sits at the renderer's origin)
// and a scale in texture pixels per world unit.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Texture2D;

class Sprite final : public Asset {
 public:
  // rect is in the texture's pixels from its bottom-left corner and must lie inside it; pivot is
  // relative to the rectangle (0.5, 0.5 is its centre). nullptr and a log line when the texture is
  // missing, the rectangle does not fit or pixelsPerUnit is not positive.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
                                        float pixelsPerUnit = 100, std::string name = "");

  const std::shared_ptr<Texture2D>& GetTexture() const { return _texture; }
  Rect GetRect() const { return _rect; }
  // The pivot in pixels from the rectangle's bottom-left corner.
  Vec2 Pivot() const { return _pivot; }
  Vec2 NormalizedPivot() const;
  float PixelsPerUnit() const { return _pixelsPerUnit; }
  // The rectangle in the texture's 0..1 coordinates.
  Rect TextureRectUV() const;
  // Local bounds in world units around the pivot (z extent 0).
  Bounds GetBounds() const;
  // Its picture's pixels when the picture is its own; a catalogued texture is counted on its own.
  size_t HeapBytes() const override;
  // Its picture, once however many sprites and texture assets share it.
  size_t HeapBytesOnce(std::unordered_set<const Asset*>& counted) const override;

  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivotPixels, float pixelsPerUnit);

 private:
  std::shared_ptr<Texture2D> _texture;
  Rect _rect;
  Vec2 _pivot;
  float _pixelsPerUnit;
};

}  // namespace engine
