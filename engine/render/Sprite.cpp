/*
 * Turns a rectangle of a texture into something drawable, expressed in texture pixels, 0..1
 * texture coordinates and world units. Create checks its input and converts the relative pivot to
 * pixels; the other methods derive their answers from that stored rectangle, pivot and scale. The
 * constructor checks nothing itself, so the guarantees hold only for sprites made through Create.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivotPixels, float pixelsPerUnit)
    : _texture(std::move(texture)), _rect(rect), _pivot(pivotPixels), _pixelsPerUnit(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       std::string name) {
  const char* problem = nullptr;
  if (!texture) {
    problem = "no texture";
  } else if (!(pixelsPerUnit > 0)) {
    // The comparison is negated so that NaN is refused along with zero and negatives; GetBounds
    // divides by this value.
    problem = "pixels per unit must be positive";
  } else if (!(rect.width > 0 && rect.height > 0) || rect.x < 0 || rect.y < 0 ||
             rect.xMax() > static_cast<float>(texture->Width()) + 1e-3f ||
             rect.yMax() > static_cast<float>(texture->Height()) + 1e-3f) {
    problem = "rectangle does not lie inside the texture";
  }
  if (problem) {
    Log::Write("Sprite '", name, "' could not be created: ", problem);
    return nullptr;
  }
  // A pivot of (0.5, 0.5) on a 64 x 32 rectangle is stored as (32, 16).
  auto s = std::make_shared<Sprite>(std::move(texture), rect, Vec2{pivot.x * rect.width, pivot.y * rect.height},
                                    pixelsPerUnit);
  s->name = std::move(name);
  return s;
}

Vec2 Sprite::NormalizedPivot() const {
  return {_rect.width > 0 ? _pivot.x / _rect.width : 0, _rect.height > 0 ? _pivot.y / _rect.height : 0};
}

Rect Sprite::TextureRectUV() const {
  float w = _texture ? static_cast<float>(_texture->Width()) : 1.0f;
  float h = _texture ? static_cast<float>(_texture->Height()) : 1.0f;
  if (w <= 0) w = 1;
  if (h <= 0) h = 1;
  return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

size_t Sprite::HeapBytes() const { return _texture && _texture->address.empty() ? _texture->HeapBytes() : 0; }

// A sprite already in the set adds 0, so one set must serve the whole count.
size_t Sprite::HeapBytesOnce(std::unordered_set<const Asset*>& counted) const {
  if (!counted.insert(this).second || !_texture) return 0;
  return _texture->HeapBytesOnce(counted);
}

// With a width of 64, pivot x 16 and 32 pixels per unit, x runs from -0.5 to 1.5.
Bounds Sprite::GetBounds() const {
  Vec3 lo{-_pivot.x / _pixelsPerUnit, -_pivot.y / _pixelsPerUnit, 0};
  Vec3 hi{(_rect.width - _pivot.x) / _pixelsPerUnit, (_rect.height - _pivot.y) / _pixelsPerUnit, 0};
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
