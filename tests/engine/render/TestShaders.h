// Shaders the drawing tests register:
//   "Test/Gradient": (uv.x, uv.y, "_Blue", 1) at every pixel.
//   "Test/Solid": "_Color" everywhere.
//   "Test/Stamp": the source, with one pixel set to "_BrushColor" at "_BrushPosition" (0..1); a
//                 position outside 0..1 stamps nothing. Erases instead when "_UseEraser" is 1.
//   "Test/Overlay": "_MainTex" with "_OverlayTex" laid over it, weighted by "_OverlayOpacity".
//   "Test/MainTex": "_MainTex" sampled through its sampler (filter, addressing, scale and offset).
//   "Test/OverlayByArea": "_OverlayTex" over "_MainTex" by the overlay's alpha, both point-sampled,
//                 written only in the pass's write area (it composes by area); the last area it
//                 wrote is kept for tests.
#pragma once

#include "engine/render/Texture.h"

namespace render_test {
inline constexpr const char* GRADIENT = "Test/Gradient";
inline constexpr const char* SOLID = "Test/Solid";
inline constexpr const char* STAMP = "Test/Stamp";
inline constexpr const char* OVERLAY = "Test/Overlay";
inline constexpr const char* MAIN_TEX = "Test/MainTex";
inline constexpr const char* OVERLAY_BY_AREA = "Test/OverlayByArea";
// The write area of the last "Test/OverlayByArea" pass.
engine::Texture::Area& LastAreaWritten();
}  // namespace render_test
