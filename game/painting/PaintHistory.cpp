/*
 * Copies whole buffers when a step begins, then at its end compares them with the present pixels
 * and keeps only the smallest rectangle around the changes. Buffers are known by their index in
 * the span, so Begin, End and Undo need them in the same order.
 */
#include "game/painting/PaintHistory.h"

#include <algorithm>
#include <cstring>

#include "engine/render/RenderTexture.h"

namespace game {

void PaintHistory::Begin(std::span<engine::RenderTexture* const> buffers) {
  if (_open) End(buffers);
  _pending.resize(buffers.size());
  for (size_t i = 0; i < buffers.size(); ++i) {
    if (!buffers[i]) {
      // The empty entry keeps the indices aligned and makes End pass over this buffer.
      _pending[i].clear();
      continue;
    }
    auto pixels = buffers[i]->Pixels();
    _pending[i].assign(pixels.begin(), pixels.end());
  }
  _open = true;
}

bool PaintHistory::End(std::span<engine::RenderTexture* const> buffers) {
  if (!_open) return false;
  _open = false;
  std::vector<Patch> step;
  for (size_t i = 0; i < buffers.size() && i < _pending.size(); ++i) {
    const engine::RenderTexture* buffer = buffers[i];
    const std::vector<engine::Color32>& before = _pending[i];
    if (!buffer || before.size() != buffer->Pixels().size()) continue;
    int w = buffer->Width(), h = buffer->Height();
    // The rows and columns the step changed.
    engine::Texture::Area changed{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
      const engine::Color32* now = buffer->Row(y);
      const engine::Color32* was = before.data() + static_cast<size_t>(y) * w;
      if (std::memcmp(now, was, sizeof(engine::Color32) * w) == 0) continue;
      // The row is known to differ somewhere, so both scans stop before running off it.
      int x0 = 0, x1 = w;
      while (now[x0] == was[x0]) ++x0;
      while (now[x1 - 1] == was[x1 - 1]) --x1;
      // If columns 3 to 6 changed in row 5 and columns 1 to 4 in row 8, the area becomes x 1 to 7
      // and y 5 to 9, ends excluded, and 6 x 4 = 24 pixels are kept.
      changed = {std::min(changed.x0, x0), std::min(changed.y0, y), std::max(changed.x1, x1), y + 1};
    }
    if (changed.Empty()) continue;
    Patch patch{i, w, h, changed, {}};
    patch.before.reserve(static_cast<size_t>(changed.x1 - changed.x0) * (changed.y1 - changed.y0));
    for (int y = changed.y0; y < changed.y1; ++y) {
      const engine::Color32* row = before.data() + static_cast<size_t>(y) * w;
      patch.before.insert(patch.before.end(), row + changed.x0, row + changed.x1);
    }
    step.push_back(std::move(patch));
  }
  _pending.clear();
  if (step.empty()) return false;
  _steps.push_back(std::move(step));
  while (_steps.size() > STEPS) _steps.pop_front();
  return true;
}

bool PaintHistory::Undo(std::span<engine::RenderTexture* const> buffers) {
  // An unfinished stroke is closed first, so if it changed anything it is the step taken back.
  if (_open) End(buffers);
  if (_steps.empty()) return false;
  for (const Patch& patch : _steps.back()) {
    engine::RenderTexture* buffer = patch.buffer < buffers.size() ? buffers[patch.buffer] : nullptr;
    if (!buffer || buffer->Width() != patch.width || buffer->Height() != patch.height) continue;
    std::span<engine::Color32> pixels = buffer->MutablePixels(patch.area);
    int w = patch.area.x1 - patch.area.x0;
    // Saved rows are packed at the rectangle's width, while rows of the buffer lie its full width
    // apart.
    for (int y = patch.area.y0; y < patch.area.y1; ++y)
      std::copy_n(patch.before.data() + static_cast<size_t>(y - patch.area.y0) * w, w,
                  pixels.data() + static_cast<size_t>(y) * patch.width + patch.area.x0);
  }
  _steps.pop_back();
  return true;
}

void PaintHistory::Clear() {
  _steps.clear();
  _pending.clear();
  _open = false;
}

}  // namespace game
