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
  // Main thread: the texture, named after the file; nullptr with a reason on bad settings.
  static std::shared_ptr<Texture2D> Make(const CatalogEntry& entry, const std::shared_ptr<void>& image,
                                         std::string& error);
};

}  // namespace engine
