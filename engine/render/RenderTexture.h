// A texture that drawing writes into: the target of blits, shaders and cameras, and of the video
// player. Its pixels are 8-bit RGBA the engine owns; they start transparent black. Temporary render
// textures come from a pool, so a scratch texture taken and given back every frame costs no allocation.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Every format is stored as 8 bits per channel RGBA.
enum class RenderTextureFormat { ARGB32, Default };

class RenderTexture final : public Texture {
 public:
  // Sizes are clamped to 1..MAX_SIZE. depth (0, 16, 24 bits) is kept for callers that ask; drawing
  // here has no depth test, so clearing depth has no visible effect.
  RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  static constexpr int MAX_SIZE = 8192;

  // A render texture described by a content file: {"width": 512, "height": 256, "depth": 0,
  // "filterMode": "Point", "wrapMode": "Clamp"}. nullptr and a log line when the description is wrong.
  static std::shared_ptr<RenderTexture> LoadFromJson(const nlohmann::json& description, std::string name = "");

  int Depth() const { return _depth; }
  RenderTextureFormat Format() const { return _format; }

  // The pixels for writers (video frames, shaders run by Graphics); marks them changed.
  std::span<Color32> MutablePixels();
  // The same, for a writer that changes only the pixels of `area`; only those are marked changed.
  std::span<Color32> MutablePixels(const Area& area);
  // Sets every pixel.
  void Fill(Color32 color);
  // Marks pixels written through MutablePixels() earlier in the same frame as changed again.
  void MarkPixelsChanged() { MarkChanged(); }
  bool IsRenderTexture() const override { return true; }

  // The active render target: what Graphics::ClearRenderTarget clears and Texture2D::ReadPixels reads.
  // None (the screen) unless set.
  static std::shared_ptr<RenderTexture> Active();
  static void SetActive(std::shared_ptr<RenderTexture> target);

  // A render texture of that size and format from the pool, or a new one when none is free. Its
  // pixels are whatever the last user left; its filter is bilinear and its addressing clamped.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::ARGB32);
  // Gives a temporary render texture back to the pool. Textures that did not come from it are ignored.
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Pool bookkeeping, called by the drawing system at the end of each frame: textures left unused for
  // more than POOL_FRAMES frames are freed.
  static constexpr int POOL_FRAMES = 30;
  static void AgeTemporaries();
  // Frees the pool and clears the active target (the runtime shutting down).
  static void ResetTemporaries();
  static size_t FreeTemporaryCount();

 private:
  int _depth;
  RenderTextureFormat _format;
  bool _temporary = false;
};

}  // namespace engine
