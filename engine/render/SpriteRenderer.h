// Draws a sprite at its scene object's placement: pivot at the origin, one world unit per
// pixelsPerUnit texture pixels, tinted by color and mirrored about the pivot by flipX / flipY.
// With the default sprite shader the sprite goes straight from its texture to the screen (with the
// "_MainTex" scale and offset of the material or property set). A custom shader composes the sprite's
// picture on the processor first; that picture is kept and composed again only when one of the
// shader's inputs (properties, textures' pixels, the sprite) changed. When only textures' pixels
// changed and the shader composes by area, only the rectangle holding the changed texels is composed
// again (the union of the textures' changes since the last composition).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;
class Sprite;
class Shader;

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer final : public Renderer {
  DD_TYPE(SpriteRenderer)

 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  // Inside: shows only where a SpriteMask covers it; outside: only where none does.
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  Bounds GetBounds() const override;
  void Draw(DrawContext& context) override;

  // How often the custom shader composed the picture (tests and profiling).
  int ComposeCount() const { return _composeCount; }
  // The picture the custom shader composed last; nullptr before the first (tests and profiling).
  const RenderTexture* ComposedPicture() const { return _composed.get(); }

  void OnDisabled() override;

 private:
  // The sprite's corners in world units: bottom-left, bottom-right, top-right, top-left of the picture.
  bool WorldCorners(std::array<Vec3, 4>& out) const;
  const RenderTexture* Compose(const Shader& shader, const Material* material);
  // The composed pixels that show texels changed since the last composition, when nothing but the
  // pixels of textures laid texel for texel over the sprite changed; false when all must be composed.
  bool ChangedArea(const Texture& main, Rect r, int w, int h, const ShaderProperties* block,
                   const ShaderProperties* material, Texture::Area& area) const;
  // The picture with what the masks hide made transparent; nullptr when nothing shows. uv is the
  // part of picture the sprite shows, and becomes the whole masked picture.
  const Texture* Mask(const Texture& picture, Rect& uv, const std::array<Vec3, 4>& corners);

  std::shared_ptr<RenderTexture> _composed;
  std::vector<uint64_t> _composedKey;
  std::vector<uint64_t> _key;
  // The textures the shader may read, and their pixel versions now and at the last composition.
  std::vector<ShaderProperties::TextureInput> _textures;
  std::vector<uint64_t> _versions;
  std::vector<uint64_t> _composedVersions;
  std::shared_ptr<RenderTexture> _masked;
  std::vector<uint64_t> _maskedKey;
  int _composeCount = 0;
};

}  // namespace engine
