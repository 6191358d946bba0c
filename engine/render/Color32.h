// An 8-bit RGBA pixel, the storage of every texture and render texture.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color32&) const = default;

  // Rounds to the nearest step after clamping each channel to 0..1.
  static Color32 FromColor(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
  // Multiplying by the reciprocal (rather than dividing) is exact enough that FromColor(ToColor())
  // gives every value back, and far cheaper in shaders' inner loops.
  constexpr Color ToColor() const { return {r * INV_255, g * INV_255, b * INV_255, a * INV_255}; }
  static constexpr float INV_255 = 1.0f / 255.0f;

 private:
  static uint8_t Channel(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
};

static_assert(sizeof(Color32) == 4, "pixels are packed RGBA bytes");

}  // namespace engine
