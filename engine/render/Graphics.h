// Copies between textures on the processor: blits (optionally through a material's shader),
// whole-texture copies and clearing the active render target.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;
class RenderTexture;

class Graphics {
 public:
  // Without a material: a plain copy of source into destination, resampled with the source's filter
  // and addressing when the sizes differ. With one: runs its shader over the whole destination with
  // "_MainTex" bound to source. Source and destination may be the same texture. The active render
  // target is left as it was.
  static void Blit(const Texture& source, RenderTexture& destination, const Material* material = nullptr);
  // Runs the material's shader over the destination with no source bound.
  static void Blit(RenderTexture& destination, const Material& material);
  // Copies source's pixels into destination unscaled, from the bottom-left corner; where the sizes
  // differ only the overlap is copied (with a log line). A Texture2D destination still needs Apply().
  static void CopyTexture(const Texture& source, Texture& destination);
  // Copies the pixels of `area` (clipped to both textures) unscaled, for a writer that knows the copy
  // differs only there; marks as changed only the smallest rectangle holding the pixels that differed.
  static void CopyTexture(const Texture& source, RenderTexture& destination, const Texture::Area& area);
  // Clears the active render target (RenderTexture::Active()); the screen is cleared by cameras.
  // Render textures have no depth buffer, so clearDepth changes nothing.
  static void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);
};

}  // namespace engine
