/*
 * Composes the sprite, overlay and border textures into the destination pixel by pixel. Render
 * wraps each texture in a Layer with its opacity turned into an integer weight, then hands the
 * three texels to PaintPixels::ComposePixel. A Layer settles once, when built, whether it can read
 * texels directly or has to sample them.
 */
#include "game/painting/PaintSpriteShader.h"

#include <cmath>

#include "engine/render/Texture.h"
#include "game/painting/PaintPixels.h"

namespace game {

namespace {

// Reads one layer at the pass's texture coordinates: straight from its rows when the pass covers the
// texture pixel for pixel (the usual case: a sprite that is its whole texture), else by point sampling.
class Layer {
 public:
  Layer(const engine::ShaderPass& pass, const engine::Texture* t, engine::Vec4 st, int opacity)
      : _texture(t), _sampler(t, st), _opacity(opacity) {
    // A missing, empty or zero-opacity layer drops its texture, so At returns an empty texel
    // without sampling.
    if (!t || t->Width() <= 0 || t->Height() <= 0 || opacity <= 0) {
      _texture = nullptr;
      return;
    }
    engine::Vec2 uv0 = pass.PixelUV(0, 0), uv1 = pass.PixelUV(1, 1);
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-6f; };
    // Direct reads need equal sizes, no tiling or offset, and coordinates that hit texel centres:
    // for a texture 4 wide, the first u must be 0.125 and the step 0.25.
    _direct = t->Width() == pass.Width() && t->Height() == pass.Height() && st == engine::Vec4{1, 1, 0, 0} &&
              near(uv0.x, 0.5f / t->Width()) && near(uv0.y, 0.5f / t->Height()) &&
              near(uv1.x - uv0.x, 1.0f / t->Width()) && near(uv1.y - uv0.y, 1.0f / t->Height());
  }
  PaintPixels::Texel At(const engine::ShaderPass& pass, int x, int y, engine::Color32& scratch) const {
    if (!_texture) return {};
    if (_direct) return {reinterpret_cast<const uint8_t*>(_texture->Row(y) + x), _opacity};
    scratch = _sampler.SamplePoint(pass.PixelUV(x, y));
    return {&scratch.r, _opacity};
  }

 private:
  const engine::Texture* _texture;
  engine::TextureSampler _sampler;
  int _opacity;
  bool _direct = false;
};

}  // namespace

void PaintSpriteShader::Render(engine::ShaderPass& pass) const {
  auto layer = [&](const char* texture, const char* opacity, float fallback) {
    return Layer(pass, pass.GetTexture(texture), pass.GetTextureST(texture),
                 PaintPixels::OpacityWeight(pass.GetFloat(opacity, fallback)));
  };
  Layer base = layer("_MainTex", "_BaseOpacity", 1);
  Layer overlay = layer("_OverlayTex", "_OverlayOpacity", 1);
  Layer border = layer("_BorderTex", "_BorderOpacity", 0);
  // Each layer has its own scratch because a sampled texel points into it; a shared one would be
  // overwritten before the three are composed.
  engine::Color32 b, o, d;
  const engine::Texture::Area& area = pass.WriteArea();
  for (int y = area.y0; y < area.y1; ++y) {
    engine::Color32* row = pass.Row(y);
    for (int x = area.x0; x < area.x1; ++x) {
      PaintPixels::ComposePixel(&row[x].r, base.At(pass, x, y, b), overlay.At(pass, x, y, o), border.At(pass, x, y, d));
    }
  }
}

}  // namespace game

DD_REGISTER_SHADER(game::PaintSpriteShader, game::PaintSpriteShader::NAME)
