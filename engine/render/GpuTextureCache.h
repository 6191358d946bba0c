// The renderer-side copies of textures, keyed by texture serial: uploaded when a texture's pixels
// changed since the last upload, freed when the texture goes away. Used by the drawing system only.
// Where the engine's raster draws a picture it reads the picture's own pixels (their shown version),
// so a picture gets a copy on the renderer only once the renderer itself draws it; render textures,
// which writers change behind drawing's back, are always read from their copy.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class RenderTexture;

class GpuTextureCache {
 public:
  GpuTextureCache() = default;
  ~GpuTextureCache();
  GpuTextureCache(const GpuTextureCache&) = delete;
  GpuTextureCache& operator=(const GpuTextureCache&) = delete;

  // Binds the cache to a renderer. A different renderer (the platform rebuilt it, which took its
  // textures with it) drops every entry without freeing them. The headless platform rebuilds its
  // renderer whenever the screen size changes, which may reuse the old address: resizeRebuilds says so.
  void Bind(SDL_Renderer* renderer, Vec2 outputSize, bool resizeRebuilds);
  // The texture's current pixels on the renderer; nullptr (and one log line) when it cannot be made.
  // opaque tells whether every pixel has full alpha, so drawing it untinted needs no blending.
  // asTarget asks for a copy a camera can draw into; a render texture gets one the first time a camera
  // draws into it and keeps it.
  SDL_Texture* Get(const Texture& texture, bool* opaque = nullptr, bool asTarget = false);
  // The pixels the raster draws the texture from (RGBA rows, top row first; pitch is negative for a
  // picture's own rows, which lie bottom row first) and whether every one has full alpha. False when
  // the texture cannot be drawn (see Drawable) and for copies a camera draws into, which only the
  // renderer reads.
  bool RasterPixels(const Texture& texture, const uint8_t** pixels, int* pitch, bool* opaque);
  // Whether the renderer takes textures of this size; one log line for the first that it does not.
  bool Drawable(const Texture& texture);
  // Records that the renderer-side copy already holds the texture's current pixels (a camera drew
  // into it and they were read back).
  void MarkInSync(const Texture& texture);
  void Forget(uint64_t serial);
  // Frees every renderer-side texture (shutdown).
  void Clear();

  int UploadsThisFrame() const { return _uploads; }
  void BeginFrame() { _uploads = 0; }
  size_t Size() const { return _entries.size(); }
  // The pixels of the renderer-side copies (in the heap when the renderer draws in software).
  size_t Bytes() const;

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;  // the renderer's copy, once the renderer draws the texture
    uint64_t version = 0;            // of the pixels in the renderer's copy
    uint64_t opaqueVersion = 0;      // of the pixels `opaque` was found for
    int width = 0, height = 0;
    bool target = false;
    bool opaque = false;
    FilterMode filter = FilterMode::Bilinear;
  };
  bool Upload(const Texture& texture, Entry& e);
  void FindOpaque(const Texture& texture, Entry& e);

  SDL_Renderer* _renderer = nullptr;
  Vec2 _outputSize;
  int _maxWidth = 0, _maxHeight = 0;
  std::unordered_map<uint64_t, Entry> _entries;
  std::vector<uint8_t> _flip;
  int _uploads = 0;
  bool _warnedTooLarge = false;
};

}  // namespace engine
