// Presenting a frame drawn on the processor in a window without a graphics processor: the frame
// (RGBA bytes) copied into a window surface in the X server's usual XRGB byte order, at 720p and
// 1440p, by the platform's frame copy and, for comparison, by SDL's converting copy of the whole frame
// and by a plain loop swapping red and blue. The
// platform's copy writes only what changed: measured with every pixel changing each frame, and with a
// menu's frame, where a part of 30 % of the width and height (a pulsing button) changes.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/Platform.h"

namespace {

struct Surfaces {
  SDL_Surface* frame;
  SDL_Surface* window;
  Surfaces(int w, int h)
      : frame(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888)),
        window(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888)) {
    std::memset(frame->pixels, 0x5a, static_cast<size_t>(frame->pitch) * h);
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  }
  ~Surfaces() {
    SDL_FreeSurface(frame);
    SDL_FreeSurface(window);
  }
};

// Frames alternate between two pictures that differ in a rectangle of share % of the frame's width
// and height, in its middle.
void Copy(benchmark::State& state, int share) {
  Surfaces s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Surfaces other(s.frame->w, s.frame->h);
  const int w = s.frame->w * share / 100, h = s.frame->h * share / 100;
  const int x0 = (s.frame->w - w) / 2, y0 = (s.frame->h - h) / 2;
  for (int y = y0; y < y0 + h; ++y)
    std::memset(static_cast<uint8_t*>(other.frame->pixels) + static_cast<size_t>(y) * other.frame->pitch + x0 * 4, 0x33,
                static_cast<size_t>(w) * 4);
  std::vector<SDL_Rect> changed;
  size_t rects = 0;
  bool flip = false;
  for (auto _ : state) {
    engine::CopyFrame(flip ? *other.frame : *s.frame, *s.window, changed);
    flip = !flip;
    rects += changed.size();
    benchmark::DoNotOptimize(s.window->pixels);
  }
  state.counters["rects"] = benchmark::Counter(static_cast<double>(rects), benchmark::Counter::kAvgIterations);
}
void EngineCopy(benchmark::State& state) { Copy(state, 100); }
void MenuFrame(benchmark::State& state) { Copy(state, 30); }

void SdlCopy(benchmark::State& state) {
  Surfaces s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    SDL_BlitSurface(s.frame, nullptr, s.window, nullptr);
    benchmark::DoNotOptimize(s.window->pixels);
  }
}

void PlainLoop(benchmark::State& state) {
  Surfaces s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    for (int y = 0; y < s.frame->h; ++y) {
      const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.frame->pixels) + y * s.frame->pitch);
      auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s.window->pixels) + y * s.window->pitch);
      for (int x = 0; x < s.frame->w; ++x) {
        const uint32_t p = in[x];
        out[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
      }
    }
    benchmark::DoNotOptimize(s.window->pixels);
  }
}

}  // namespace

BENCHMARK(EngineCopy)->Name("WindowPresent/FrameCopy")->Args({1280, 720})->Args({2560, 1440})->Unit(benchmark::kMillisecond);
BENCHMARK(MenuFrame)
    ->Name("WindowPresent/MenuFrame")
    ->Args({1280, 720})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SdlCopy)->Name("WindowPresent/SdlCopy")->Args({1280, 720})->Args({2560, 1440})->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoop)->Name("WindowPresent/PlainLoop")->Args({1280, 720})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
