// A graphic showing a texture (a downloaded picture, a video's render texture) over its rectangle,
// through a rectangle of the texture's coordinates.
#pragma once

#include <memory>

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
  DD_TYPE(RawImage)

 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  Vec2 PreferredSize() const override;
  void Draw(UIRenderer& renderer) override;
};

}  // namespace engine
