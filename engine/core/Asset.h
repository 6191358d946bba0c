// Base of shared assets: sprites, textures, sounds, materials, templates, data assets, fonts.
// Assets are held by std::shared_ptr and live as long as someone holds them.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  // The heap its contents take (pixels, samples), for memory figures.
  virtual size_t HeapBytes() const { return 0; }
  // The same for a sum over several assets that may share contents (sprites cut from one picture):
  // what `counted` holds already counts nothing, and what is counted is added to it.
  virtual size_t HeapBytesOnce(std::unordered_set<const Asset*>& counted) const {
    return counted.insert(this).second ? HeapBytes() : 0;
  }
  std::string name;     // the asset's own name (a sprite's name, a clip's name)
  std::string address;  // catalogue address, empty for assets made at run time
  std::string guid;     // catalogue GUID, empty for assets made at run time
};

}  // namespace engine
