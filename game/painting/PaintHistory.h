// The steps a painter can take back: each stroke (or stamped sticker) is one step, kept as the pixels
// it changed as they were before it, in every buffer it touched. The oldest steps go once there are
// more than STEPS.
#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/render/Texture.h"

namespace engine {
class RenderTexture;
}

namespace game {

class PaintHistory {
 public:
  static constexpr size_t STEPS = 20;

  // Remembers the buffers as they are now; a step that is already open is ended first.
  void Begin(std::span<engine::RenderTexture* const> buffers);
  // Keeps what the buffers changed since Begin as one step; false (nothing kept) when they did not
  // change. Buffers of other sizes than at Begin (set up again meanwhile) are left out.
  bool End(std::span<engine::RenderTexture* const> buffers);
  // Puts back the pixels of the last step; false when there is none.
  bool Undo(std::span<engine::RenderTexture* const> buffers);
  size_t Steps() const { return _steps.size(); }
  bool Open() const { return _open; }
  void Clear();

 private:
  struct Patch {
    size_t buffer = 0;
    int width = 0, height = 0;  // of the buffer
    engine::Texture::Area area;
    std::vector<engine::Color32> before;
  };
  std::deque<std::vector<Patch>> _steps;
  std::vector<std::vector<engine::Color32>> _pending;
  bool _open = false;
};

}  // namespace game
