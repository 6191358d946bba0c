/*
 * Copies a paint buffer into the destination and blends one brush stamp over it, or stamps several
 * positions straight into the buffer. Both ways, and the area query, get the stamp from the
 * material's properties through ReadStamp, so they agree on what is painted. PaintPixels does the
 * pixel work and counts rows from the top, while textures store them from the bottom, so views and
 * areas are flipped on the way. Without a usable brush nothing is stamped.
 */
#include "game/painting/PaintShader.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "game/painting/PaintPixels.h"

namespace game {

namespace {

// Textures keep their rows bottom first; the pixel routines address rows from the top.
PaintPixels::ConstView TopDown(const engine::Texture& t) {
  auto* last = reinterpret_cast<const uint8_t*>(t.Row(t.Height() - 1));
  // The view starts at the last stored row and steps backwards by one row of 4-byte pixels: in a
  // texture 8 wide and 4 high, y = 0 is stored row 3 and the stride is -32.
  return {last, t.Width(), t.Height(), -static_cast<ptrdiff_t>(t.Width()) * 4};
}

PaintPixels::View TopDown(engine::ShaderPass& pass) {
  auto* last = reinterpret_cast<uint8_t*>(pass.Row(pass.Height() - 1));
  return {last, pass.Width(), pass.Height(), -static_cast<ptrdiff_t>(pass.Width()) * 4};
}

// The stamp the material's properties describe; false when there is no brush to stamp with.
bool ReadStamp(const engine::ShaderPass& pass, PaintPixels::Stamp& stamp) {
  const engine::Texture* brush = pass.GetTexture("_BrushTex");
  if (!brush || brush->Width() <= 0 || brush->Height() <= 0) return false;
  stamp.trs = pass.GetMatrix("_TRSMatrix");
  engine::Vec4 at = pass.GetVector("_BrushPosition", {-1, -1, 0, 0});
  stamp.position = {at.x, at.y};
  stamp.color = pass.GetColor("_BrushColor");
  stamp.opacity = pass.GetFloat("_BrushOpacity", 1);
  stamp.eraser = pass.GetFloat("_UseEraser") >= 0.5f;
  return true;
}

}  // namespace

engine::Texture::Area PaintShader::StampArea(const engine::Material& material, int width, int height) {
  // Serves only to read the material's properties; nothing is drawn through it.
  engine::ShaderPass pass(engine::ShaderPass::Kind::Blit, {}, width, height, nullptr, nullptr, &material.Properties());
  PaintPixels::Stamp stamp;
  if (!ReadStamp(pass, stamp)) return {};
  PaintPixels::Area a = PaintPixels::Footprint(width, height, stamp);
  if (a.Empty()) return {};
  // The flip swaps the two edges: with height 100, rows 10 to 30 from the top become 70 to 90 from
  // the bottom, so the smaller value still comes first.
  return {a.x0, height - a.y1, a.x1, height - a.y0};
}

void PaintShader::StampInPlace(const engine::Material& material, engine::RenderTexture& buffer,
                               std::span<const engine::Vec2> positions) {
  int w = buffer.Width(), h = buffer.Height();
  engine::ShaderPass pass(engine::ShaderPass::Kind::Blit, {}, w, h, nullptr, nullptr, &material.Properties());
  PaintPixels::Stamp stamp;
  if (positions.empty() || !ReadStamp(pass, stamp)) return;
  engine::Texture::Area changed;
  for (engine::Vec2 at : positions) {
    stamp.position = at;
    PaintPixels::Area a = PaintPixels::Footprint(w, h, stamp);
    if (!a.Empty()) changed.Include({a.x0, h - a.y1, a.x1, h - a.y0});
  }
  if (changed.Empty()) return;
  // The union is gathered beforehand so that the pixels are requested once for all stamps. The
  // pointer below counts from the buffer's first row, not from the start of the changed area.
  std::span<engine::Color32> pixels = buffer.MutablePixels(changed);
  auto* last = reinterpret_cast<uint8_t*>(pixels.data() + static_cast<size_t>(h - 1) * w);
  PaintPixels::View view{last, w, h, -static_cast<ptrdiff_t>(w) * 4};
  PaintPixels::ConstView tip = TopDown(*pass.GetTexture("_BrushTex"));
  for (engine::Vec2 at : positions) {
    stamp.position = at;
    PaintPixels::ApplyStamp(view, tip, stamp);
  }
}

void PaintShader::Render(engine::ShaderPass& pass) const {
  // An empty pass has no last row for TopDown to start from.
  if (pass.Width() <= 0 || pass.Height() <= 0) return;
  const engine::Texture* buffer = pass.GetTexture("_MainTex");
  if (!buffer) buffer = pass.GetTexture("_BufferTex");
  PaintPixels::View out = TopDown(pass);

  if (!buffer || buffer->Width() <= 0) {
    std::fill(pass.Pixels().begin(), pass.Pixels().end(), engine::Color32{});
  } else if (buffer->Width() == pass.Width() && buffer->Height() == pass.Height()) {
    // When source and destination share memory the pixels are already in place, and memcpy must
    // not be given overlapping ranges.
    if (buffer->Pixels().data() != pass.Pixels().data())
      std::memcpy(pass.Pixels().data(), buffer->Pixels().data(), pass.Pixels().size_bytes());
  } else {
    // A buffer of another size is resampled onto the destination, as a plain blit would.
    engine::TextureSampler sampler(buffer);
    for (int y = 0; y < pass.Height(); ++y) {
      engine::Color32* row = pass.Row(y);
      for (int x = 0; x < pass.Width(); ++x) row[x] = sampler.SamplePoint(pass.PixelUV(x, y));
    }
  }

  PaintPixels::Stamp stamp;
  // Stamping comes last, since the copy above would overwrite it.
  if (!ReadStamp(pass, stamp)) return;
  PaintPixels::ApplyStamp(out, TopDown(*pass.GetTexture("_BrushTex")), stamp);
}

}  // namespace game

DD_REGISTER_SHADER(game::PaintShader, game::PaintShader::NAME)
