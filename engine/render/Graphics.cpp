/*
 * Copies and shades pixels on the processor, working directly on the pixel arrays of textures. A
 * blit without a material ends in a plain memory copy or a resample; one with a material wraps the
 * destination's pixels in a ShaderPass and hands it to the shader. Both shader paths use the same
 * lookup, which falls back to a default shader, so an unregistered name still produces a pass. The
 * area copy compares before it writes, and asks for writable pixels only once it has found a
 * difference.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/DefaultSpriteShader.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderPass.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Holds the pixels of a texture that is also being written, so a shader reads the old ones.
class SourceCopy final : public Texture {
 public:
  // The filter and wrap modes come along with the pixels, because the shader samples this copy in
  // place of the original and must see the same addressing.
  explicit SourceCopy(const Texture& from) {
    Allocate(from.Width(), from.Height());
    std::copy(from.Pixels().begin(), from.Pixels().end(), WritablePixels().begin());
    filterMode = from.filterMode;
    wrapMode = from.wrapMode;
  }
};

// Never returns null: an unregistered name is logged on each call and answered with one static
// fallback, so the pointer stays valid after the function returns.
const Shader* ShaderOf(const Material& material) {
  const Shader* s = material.GetShader();
  if (!s) {
    static DefaultSpriteShader fallback;
    Log::Write("Blit: no shader named '", material.ShaderName(), "' is registered; copying with ",
               Material::DEFAULT_SHADER);
    s = &fallback;
  }
  return s;
}

void Resample(const Texture& source, RenderTexture& destination) {
  TextureSampler s(&source);
  std::span<Color32> dst = destination.MutablePixels();
  int w = destination.Width(), h = destination.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Sampling at pixel centres: in a destination 4 wide, x = 0 gives u = 0.125 and x = 3 gives
      // 0.875, evenly spaced inside 0 to 1.
      Vec2 uv{(x + 0.5f) / w, (y + 0.5f) / h};
      // Point filtering takes the stored pixel as it is; the other modes work in float colours and
      // are converted back.
      dst[static_cast<size_t>(y) * w + x] =
          source.filterMode == FilterMode::Point ? s.SamplePoint(uv) : Color32::FromColor(s.Sample(uv));
    }
}

}  // namespace

void Graphics::Blit(const Texture& source, RenderTexture& destination, const Material* material) {
  if (!material) {
    if (&source == &destination) return;
    if (source.Width() == destination.Width() && source.Height() == destination.Height()) {
      std::span<Color32> dst = destination.MutablePixels();
      std::memcpy(dst.data(), source.Pixels().data(), dst.size_bytes());
    } else if (source.Width() > 0 && source.Height() > 0) {
      // A source without pixels has nothing to sample, so it never gets here and the destination
      // keeps what it had.
      Resample(source, destination);
    }
    return;
  }
  // Declared outside the branch so that the copy lives until Render has returned; src may point to
  // it.
  std::unique_ptr<SourceCopy> copy;
  const Texture* src = &source;
  if (&source == &destination) {
    copy = std::make_unique<SourceCopy>(source);
    src = copy.get();
  }
  const Shader* shader = ShaderOf(*material);
  ShaderPass pass(ShaderPass::Kind::Blit, destination.MutablePixels(), destination.Width(), destination.Height(), src,
                  nullptr, &material->Properties());
  shader->Render(pass);
}

void Graphics::Blit(RenderTexture& destination, const Material& material) {
  const Shader* shader = ShaderOf(material);
  ShaderPass pass(ShaderPass::Kind::Blit, destination.MutablePixels(), destination.Width(), destination.Height(),
                  nullptr, nullptr, &material.Properties());
  shader->Render(pass);
}

void Graphics::CopyTexture(const Texture& source, Texture& destination) {
  if (&source == &destination) return;
  int w = std::min(source.Width(), destination.Width());
  int h = std::min(source.Height(), destination.Height());
  if (w != source.Width() || h != source.Height() || w != destination.Width() || h != destination.Height())
    Log::Write("CopyTexture: sizes differ (", source.Width(), "x", source.Height(), " into ", destination.Width(), "x",
               destination.Height(), "); copying the overlap");
  std::span<Color32> dst;
  if (auto* rt = dynamic_cast<RenderTexture*>(&destination)) {
    dst = rt->MutablePixels();
  } else if (auto* t2 = dynamic_cast<Texture2D*>(&destination)) {
    // A Texture2D is written pixel by pixel through its setter, so the row copy below serves
    // render textures alone.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) t2->SetPixel32(x, y, source.Row(y)[x]);
    return;
  } else {
    Log::Write("CopyTexture: the destination cannot be written");
    return;
  }
  // Row by row, since the widths may differ: from a source 4 wide into a destination 6 wide, row 2
  // lands at index 12 and the last two columns stay untouched.
  for (int y = 0; y < h; ++y)
    std::memcpy(dst.data() + static_cast<size_t>(y) * destination.Width(), source.Row(y),
                static_cast<size_t>(w) * sizeof(Color32));
}

void Graphics::CopyTexture(const Texture& source, RenderTexture& destination, const Texture::Area& area) {
  if (&source == &destination) return;
  Texture::Area a =
      area.ClippedTo(std::min(source.Width(), destination.Width()), std::min(source.Height(), destination.Height()));
  if (a.Empty()) return;
  // Only the pixels that differ are written and marked, so readers that follow the changed area (a
  // sprite composed again only there) do no more work than the change needs.
  const Color32* dst = destination.Pixels().data();
  size_t stride = static_cast<size_t>(destination.Width());
  Texture::Area differs;
  for (int y = a.y0; y < a.y1; ++y) {
    const Color32* s = source.Row(y);
    const Color32* d = dst + y * stride;
    // Trims equal pixels from both ends of the row: for an area from 0 to 8 with differences at 2
    // and 5, x0 stops at 2 and x1 at 6. A row without differences ends with x0 equal to x1 and
    // adds nothing.
    int x0 = a.x0, x1 = a.x1;
    while (x0 < x1 && s[x0] == d[x0]) ++x0;
    while (x1 > x0 && s[x1 - 1] == d[x1 - 1]) --x1;
    if (x0 < x1) differs.Include({x0, y, x1, y + 1});
  }
  if (differs.Empty()) return;
  // The span is indexed from the texture's first pixel, not from the rectangle's corner, hence the
  // full stride and x0 in the offsets below.
  std::span<Color32> out = destination.MutablePixels(differs);
  for (int y = differs.y0; y < differs.y1; ++y)
    std::memcpy(out.data() + y * stride + differs.x0, source.Row(y) + differs.x0,
                static_cast<size_t>(differs.x1 - differs.x0) * sizeof(Color32));
}

void Graphics::ClearRenderTarget(bool /*clearDepth*/, bool clearColor, Color backgroundColor) {
  // Holding the shared pointer keeps the target alive while it is filled.
  std::shared_ptr<RenderTexture> target = RenderTexture::Active();
  if (!target) {
    Log::Write("ClearRenderTarget: no render texture is active");
    return;
  }
  if (clearColor) target->Fill(Color32::FromColor(backgroundColor));
}

}  // namespace engine
