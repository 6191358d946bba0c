// Reading a picture the painting subsystem stored in the persistent-data folder. A stored picture is
// one of our own PNGs, so it can be no larger than a PNG of its buffer could be; a file that is larger,
// unreadable or not a picture is moved aside (kept as "<name>.corrupt") rather than left for the next
// save to destroy, and the painting starts empty.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace game {

class StoredPicture {
 public:
  // The picture at path, expected to be width x height; nullptr when there is none or it is unusable.
  // A picture of another size (one kept before the buffers grew) is scaled to width x height, smoothly,
  // and logged.
  static std::shared_ptr<engine::Texture2D> Read(const std::string& path, int width, int height, const char* who);
  // The picture scaled to width x height by bilinear filtering of its premultiplied colours, so clear
  // pixels around paint leave no dark fringe.
  static std::shared_ptr<engine::Texture2D> Scaled(const engine::Texture2D& picture, int width, int height);
};

}  // namespace game
