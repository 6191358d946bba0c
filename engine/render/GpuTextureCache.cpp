/*
 * Keeps SDL copies of textures and decides when their pixels must be sent again. Get() looks up
 * the entry by serial, creates or replaces the SDL texture if size or access changed, and calls
 * Upload() when the stored version differs from the texture's. RasterPixels() serves the raster
 * instead, from the picture's own rows or, for a render texture, from the copy Get() returns. Both
 * paths share the opacity result, which is tied to its own version number. Bind() must supply a
 * renderer first, as Drawable() refuses everything without one.
 */
#include "engine/render/GpuTextureCache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

// The bound renderer must still exist here: SDL frees a renderer's textures along with it, and
// Clear() would then destroy them a second time.
GpuTextureCache::~GpuTextureCache() { Clear(); }

void GpuTextureCache::Bind(SDL_Renderer* renderer, Vec2 outputSize, bool resizeRebuilds) {
  // Without resizeRebuilds a new output size is merely stored, and the entries survive.
  bool same = renderer == _renderer && (!resizeRebuilds || outputSize == _outputSize);
  _outputSize = outputSize;
  if (same) return;
  _entries.clear();
  _renderer = renderer;
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
    _maxWidth = info.max_texture_width;
    _maxHeight = info.max_texture_height;
  }
}

void GpuTextureCache::Clear() {
  if (_renderer)
    for (auto& [serial, e] : _entries)
      if (e.texture) SDL_DestroyTexture(e.texture);
  _entries.clear();
}

size_t GpuTextureCache::Bytes() const {
  size_t bytes = 0;
  // Entries the raster alone has used have no SDL texture and add nothing. A 256x128 copy counts
  // 131072 bytes.
  for (const auto& [serial, e] : _entries)
    if (e.texture) bytes += static_cast<size_t>(e.width) * e.height * 4;
  return bytes;
}

// Pointers handed out by Get() for this serial die here; DrawContext holds such pointers in its
// batch until Flush().
void GpuTextureCache::Forget(uint64_t serial) {
  auto it = _entries.find(serial);
  if (it == _entries.end()) return;
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  _entries.erase(it);
}

bool GpuTextureCache::Drawable(const Texture& texture) {
  if (!_renderer || texture.Width() <= 0 || texture.Height() <= 0) return false;
  // A limit of 0 counts as no limit.
  if ((_maxWidth > 0 && texture.Width() > _maxWidth) || (_maxHeight > 0 && texture.Height() > _maxHeight)) {
    if (!_warnedTooLarge)
      Log::Write("Texture '", texture.name, "' of ", texture.Width(), "x", texture.Height(),
                 " is larger than the renderer allows (", _maxWidth, "x", _maxHeight, "); not drawn");
    _warnedTooLarge = true;
    return false;
  }
  return true;
}

SDL_Texture* GpuTextureCache::Get(const Texture& texture, bool* opaque, bool asTarget) {
  if (!Drawable(texture)) return nullptr;
  Entry& e = _entries[texture.Serial()];
  // Once a render texture's copy is a target it stays one, even for callers that don't pass
  // asTarget.
  bool target = (asTarget || (e.texture && e.target)) && texture.IsRenderTexture();
  // SDL fixes size and access at creation, so a change of either needs a new texture.
  if (e.texture && (e.width != texture.Width() || e.height != texture.Height() || e.target != target)) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888,
                                  target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING, texture.Width(),
                                  texture.Height());
    if (!e.texture) {
      Log::Write("Texture '", texture.name, "' could not be created on the renderer: ", SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.width = texture.Width();
    e.height = texture.Height();
    e.target = target;
    // Resetting the version makes the check below fill the new copy.
    e.version = 0;
    e.filter = texture.filterMode;
    SDL_SetTextureScaleMode(e.texture, e.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    texture.MarkUploaded();
  }
  if (e.filter != texture.filterMode) {
    e.filter = texture.filterMode;
    SDL_SetTextureScaleMode(e.texture, e.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  // A failed upload leaves the version unchanged, so the next call tries again.
  if (e.version != texture.Version() && !Upload(texture, e)) return nullptr;
  if (opaque) *opaque = e.opaque;
  return e.texture;
}

bool GpuTextureCache::Upload(const Texture& texture, Entry& e) {
  const int w = texture.Width(), h = texture.Height();
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  // Engine textures keep the bottom row first; the renderer wants the top row first.
  if (!e.target) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(e.texture, nullptr, &pixels, &pitch) != 0) {
      Log::Write("Texture '", texture.name, "' could not be uploaded: ", SDL_GetError());
      return false;
    }
    // Copied row by row because the locked pitch may exceed rowBytes. With h = 4, y = 0 takes row
    // 3.
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch, texture.ShownRow(h - 1 - y),
                  rowBytes);
    SDL_UnlockTexture(e.texture);
  } else {
    // SDL locks streaming textures only, so a target's rows are turned over in a reused buffer
    // first.
    _flip.resize(rowBytes * h);
    for (int y = 0; y < h; ++y) std::memcpy(_flip.data() + y * rowBytes, texture.ShownRow(h - 1 - y), rowBytes);
    if (SDL_UpdateTexture(e.texture, nullptr, _flip.data(), static_cast<int>(rowBytes)) != 0) {
      Log::Write("Texture '", texture.name, "' could not be uploaded: ", SDL_GetError());
      return false;
    }
  }
  e.version = texture.Version();
  if (e.opaqueVersion != e.version) FindOpaque(texture, e);
  ++_uploads;
  return true;
}

void GpuTextureCache::FindOpaque(const Texture& texture, Entry& e) {
  std::span<const Color32> shown = texture.ShownPixels();
  e.opaque = std::all_of(shown.begin(), shown.end(), [](Color32 p) { return p.a == 255; });
  e.opaqueVersion = texture.Version();
}

bool GpuTextureCache::RasterPixels(const Texture& texture, const uint8_t** pixels, int* pitch, bool* opaque) {
  if (texture.IsRenderTexture()) {
    // The renderer's copy; a streaming texture of the software renderer is locked in place, so this is
    // the memory it draws from.
    if (!Get(texture, opaque)) return false;
    const Entry& e = _entries[texture.Serial()];
    if (e.target) return false;
    void* data = nullptr;
    if (SDL_LockTexture(e.texture, nullptr, &data, pitch) != 0) return false;
    // Reading the pointer after the unlock relies on the software renderer handing out its own
    // memory.
    SDL_UnlockTexture(e.texture);
    *pixels = static_cast<const uint8_t*>(data);
    return true;
  }
  if (!Drawable(texture)) return false;
  Entry& e = _entries[texture.Serial()];
  texture.MarkUploaded();
  if (e.opaqueVersion != texture.Version()) {
    // Pixels drawing has not seen yet: what the renderer would be sent.
    FindOpaque(texture, e);
    // Counted as an upload although nothing is sent to the renderer.
    ++_uploads;
  }
  *opaque = e.opaque;
  // Starting at the last stored row, a negative pitch walks down the picture: 100 pixels wide
  // gives -400.
  const int w = texture.Width(), h = texture.Height();
  *pixels = reinterpret_cast<const uint8_t*>(texture.ShownRow(h - 1));
  *pitch = -w * 4;
  return true;
}

void GpuTextureCache::MarkInSync(const Texture& texture) {
  auto it = _entries.find(texture.Serial());
  if (it == _entries.end()) return;
  // Matching both versions keeps Get() from uploading over what the camera drew and from scanning
  // for opacity. Opacity is therefore unknown, and false just means the copy is drawn with
  // blending.
  it->second.version = it->second.opaqueVersion = texture.Version();
  it->second.opaque = false;
}

}  // namespace engine
