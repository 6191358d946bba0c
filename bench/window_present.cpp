// Presenting a frame drawn on the processor in a window without a graphics processor: the frame
// (RGBA bytes) copied into a window surface in the X server's usual XRGB byte order, at 720p and
// 1440p, by the platform's frame copy and, for comparison, by a plain loop swapping red and blue.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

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

void EngineCopy(benchmark::State& state) {
  Surfaces s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    engine::CopyFrame(*s.frame, *s.window);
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
BENCHMARK(PlainLoop)->Name("WindowPresent/PlainLoop")->Args({1280, 720})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
