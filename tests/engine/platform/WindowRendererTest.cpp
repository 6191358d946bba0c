// A window draws on the processor when its accelerated renderer is no graphics processor (SDL's own
// software renderer, or an OpenGL one on Mesa's processor-side drivers), and copies each frame into the
// window's surface, whatever byte order that surface has.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/platform/Platform.h"

namespace {

TEST(WindowRendererTest, TellsProcessorDriversFromGraphicsProcessors) {
  struct Case {
    const char* device;
    bool software;
  };
  const Case cases[] = {
      {"opengl on llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"opengles2 on softpipe", true},
      {"opengl on Mesa DRI swrast", true},
      {"opengl on Software Rasterizer", true},
      {"software", true},
      {"opengl on Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"opengl on NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"opengl on AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"opengles2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::IsSoftwareRendererName(c.device), c.software) << c.device;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Surface(int w, int h, Uint32 format) {
  return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), SDL_FreeSurface};
}

TEST(WindowRendererTest, CopiesTheFrameIntoAWindowOfAnyByteOrder) {
  // Three pixels a row, two rows, with different red, green and blue everywhere.
  SurfacePtr frame = Surface(3, 2, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_TRUE(frame);
  auto* rgba = static_cast<uint8_t*>(frame->pixels);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = rgba + y * frame->pitch + x * 4;
      p[0] = static_cast<uint8_t>(10 + x * 40 + y);
      p[1] = static_cast<uint8_t>(100 + x);
      p[2] = static_cast<uint8_t>(200 - x * 30 - y);
      p[3] = 255;
    }
  for (Uint32 format : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                        SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_RGBA8888}) {
    SurfacePtr window = Surface(3, 2, format);
    ASSERT_TRUE(window);
    ASSERT_TRUE(engine::CopyFrame(*frame, *window)) << SDL_GetPixelFormatName(format);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        Uint32 pixel;
        std::memcpy(&pixel, static_cast<uint8_t*>(window->pixels) + y * window->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, window->format, &r, &g, &b);
        const uint8_t* want = rgba + y * frame->pitch + x * 4;
        EXPECT_EQ(r, want[0]) << SDL_GetPixelFormatName(format) << " at " << x << "," << y;
        EXPECT_EQ(g, want[1]) << SDL_GetPixelFormatName(format);
        EXPECT_EQ(b, want[2]) << SDL_GetPixelFormatName(format);
      }
  }
}

}  // namespace
