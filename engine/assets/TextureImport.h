// The part that texture and sprite loaders share: images are decoded on the worker thread and become
// textures on the main thread, with the catalogue entry's settings:
//   "settings": {"filterMode": "Point", "wrapMode": "Clamp"}
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct CatalogEntry;
class Texture2D;

class TextureImport {
 public:
  // Worker thread: PNG or JPEG bytes to a decoded image (held as engine::Image); nullptr with a reason.
  static std::shared_ptr<void> Decode(std::vector<uint8_t>& bytes, std::string& error);
  // Who the texture is for: a texture asset (the store gives it the entry's address) or a sprite.
  enum class For { TextureAsset, Sprite };
  // Main thread: the texture, named after the file; nullptr with a reason on bad settings. A file
  // catalogued both as a texture and as sprites is kept once while any of them is loaded: they share
  // one texture when the settings match (a texture asset takes only a picture no other texture asset
  // has, since the store names it after its entry).
  static std::shared_ptr<Texture2D> Make(const CatalogEntry& entry, const std::shared_ptr<void>& image,
                                         std::string& error, For use);
};

}  // namespace engine
