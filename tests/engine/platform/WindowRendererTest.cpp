// A window draws on the processor when its accelerated renderer is no graphics processor (SDL's own
// software renderer, or an OpenGL one on Mesa's processor-side drivers), and copies each frame into the
// window's surface, whatever byte order that surface has, telling which parts of it changed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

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
    std::vector<SDL_Rect> changed;
    ASSERT_TRUE(engine::CopyFrame(*frame, *window, changed)) << SDL_GetPixelFormatName(format);
    // Every pixel differed from the empty window.
    ASSERT_EQ(changed.size(), 1u) << SDL_GetPixelFormatName(format);
    EXPECT_TRUE(changed[0].x == 0 && changed[0].y == 0 && changed[0].w == 3 && changed[0].h == 2)
        << SDL_GetPixelFormatName(format);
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

TEST(WindowRendererTest, WritesAndReportsOnlyTheRowsThatChanged) {
  // Ten pixels a row: two groups of four and two more, so the changes fall both in the vector part of
  // a row and at its end.
  constexpr int W = 10, H = 8;
  SurfacePtr frame = Surface(W, H, SDL_PIXELFORMAT_ABGR8888);
  SurfacePtr window = Surface(W, H, SDL_PIXELFORMAT_XRGB8888);
  ASSERT_TRUE(frame && window);
  auto pixel = [](SDL_Surface& s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s.pixels) + y * s.pitch) + x;
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) *pixel(*frame, x, y) = 0xFF000000u | static_cast<Uint32>(y * 16 + x);
  std::vector<SDL_Rect> changed;
  ASSERT_TRUE(engine::CopyFrame(*frame, *window, changed));

  struct Point {
    int x, y;
  };
  struct Case {
    const char* what;
    std::vector<Point> pixels;   // changed in the frame before the copy
    std::vector<SDL_Rect> rows;  // the rows each rectangle must span (y, h), in order
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel in the vector part", {{1, 2}}, {{0, 2, 0, 1}}},
      {"one pixel at a row's end", {{9, 7}}, {{0, 7, 0, 1}}},
      {"two rows apart", {{0, 1}, {5, 5}}, {{0, 1, 0, 1}, {0, 5, 0, 1}}},
      {"neighbouring rows at both ends", {{0, 3}, {9, 4}, {4, 5}}, {{0, 3, 0, 3}}},
  };
  for (const Case& c : cases) {
    for (Point p : c.pixels) *pixel(*frame, p.x, p.y) ^= 0x00A0B0C0u;
    ASSERT_TRUE(engine::CopyFrame(*frame, *window, changed)) << c.what;
    ASSERT_EQ(changed.size(), c.rows.size()) << c.what;
    for (size_t i = 0; i < changed.size(); ++i) {
      EXPECT_EQ(changed[i].y, c.rows[i].y) << c.what;
      EXPECT_EQ(changed[i].h, c.rows[i].h) << c.what;
      // Each changed pixel lies in a rectangle, which stays inside the window.
      EXPECT_TRUE(changed[i].x >= 0 && changed[i].w > 0 && changed[i].x + changed[i].w <= W) << c.what;
    }
    for (Point p : c.pixels) {
      bool inside = false;
      for (const SDL_Rect& r : changed) inside |= p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
      EXPECT_TRUE(inside) << c.what << ": " << p.x << "," << p.y;
    }
    // Whatever was reported, the window now shows the whole frame.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        Uint8 r, g, b, fr, fg, fb;
        SDL_GetRGB(*pixel(*window, x, y), window->format, &r, &g, &b);
        SDL_GetRGB(*pixel(*frame, x, y), frame->format, &fr, &fg, &fb);
        ASSERT_TRUE(r == fr && g == fg && b == fb) << c.what << " at " << x << "," << y;
      }
  }
}

}  // namespace
