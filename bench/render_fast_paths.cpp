// Each of the engine raster's drawing paths against SDL's software renderer drawing the same thing
// from the same DrawContext call, on a 1280x720 screen; the SDL/engine time ratio of each pair is
// printed at the end.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/StretchCache.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int W = 1280, H = 720;

// The corners of a w x h picture centred at (x, y), turned by the angle.
std::array<Vec2, 4> Turned(float x, float y, float w, float h, float degrees) {
  float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
  auto at = [&](float dx, float dy) { return Vec2{x + dx * c - dy * s, y + dx * s + dy * c}; };
  return {at(-w / 2, -h / 2), at(w / 2, -h / 2), at(w / 2, h / 2), at(-w / 2, h / 2)};
}

// Each benchmark texture is computed pixel by pixel, so a run needs no art files and its input is
// the same every time.
std::shared_ptr<Texture2D> Picture(int w, int h, bool transparent, FilterMode filter = FilterMode::Bilinear) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Soft round shapes over a gradient: edges of every alpha, as in the game's art.
      float dx = (x % 128) - 64.0f, dy = (y % 128) - 64.0f;
      // Each 128-pixel tile holds a disc of radius 60. Alpha climbs by 32 per pixel inwards from
      // the rim: a point 56 from the centre has edge 4 and alpha 128, and from about 52 inwards
      // the clamp holds it at 255. That gives the blending paths clear, partial and solid pixels
      // in one picture.
      float edge = 60 - std::sqrt(dx * dx + dy * dy);
      uint8_t a = transparent ? static_cast<uint8_t>(std::clamp(edge * 32.0f, 0.0f, 255.0f)) : 255;
      t->SetPixel32(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), 180, a});
    }
  t->filterMode = filter;
  t->Apply();
  return t;
}

// A software renderer over a screen surface, as the headless platform has, with either path.
struct Screen {
  // Members initialise in declaration order and both the renderer and the raster take the
  // surface's memory, so the surface must stay first. SDL and the engine raster then write into
  // the same pixels.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  GpuTextureCache textures;
  StretchCache stretches;
  SoftwareRaster raster{{static_cast<uint8_t*>(surface->pixels), surface->pitch, W, H, SoftwareRaster::Layout::Rgba}};

  explicit Screen(bool keepStretches) {
    textures.Bind(renderer, {W, H}, false);
    if (keepStretches) raster.UseCache(&stretches);
    // The clear happens once per screen, not per frame. Later frames draw over what the previous
    // one left, so repeated half-transparent black keeps darkening the same pixels.
    SDL_SetRenderDrawColor(renderer, 90, 120, 200, 255);
    SDL_RenderClear(renderer);
  }
  ~Screen() {
    // Destroying an SDL renderer also frees its textures, so the cache lets go of its own first.
    // The surface goes last because the renderer draws into it.
    textures.Clear();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Draw(bool engineRaster, const std::function<void(DrawContext&)>& draw) {
    {
      // The inner block ends the context before the flush, so anything it still issues on
      // destruction belongs to this frame.
      DrawContext context(renderer, textures, W, H, nullptr);
      if (engineRaster) context.UseRaster(&raster);
      draw(context);
    }
    // SDL may queue draw commands; without the flush an iteration could time the queueing alone
    // and leave out the rasterising.
    SDL_RenderFlush(renderer);
    stretches.EndFrame();
  }
};

// The name is also the key that pairs the two runs of a case in the ratio table, so it must be
// unique.
struct Case {
  const char* name;
  std::function<void(DrawContext&)> draw;
  bool keepStretches = false;
};

std::vector<Case> Cases() {
  static auto title = Picture(1000, 150, true);
  static auto art = Picture(W, H, false);
  static auto bigArt = Picture(1920, 1080, false);
  static auto sticker = Picture(256, 256, true);
  static auto pixelArt = Picture(320, 180, true, FilterMode::Point);
  static auto wheel = Picture(128, 128, true);
  static auto sky = Picture(1024, 512, false);
  static auto hill = Picture(1024, 400, true);
  return {
      {"FillOpaque",
       [](DrawContext& c) {
         c.FillRect({0, 0, W, H}, {0.9f, 0.8f, 0.4f, 1});
       }},
      {"FillBlended",
       [](DrawContext& c) {
         c.FillRect({0, 0, W, H}, {0, 0, 0, 0.5f});
       }},
      {"CopyOpaque",
       [](DrawContext& c) {
         c.DrawTexture(*art, {0, 0, W, H});
       }},
      {"BlendTransparent",
       [](DrawContext& c) {
         c.DrawTexture(*title, {140, 300, 1000, 150});
       }},
      {"TintedTitle",
       [](DrawContext& c) {
         c.DrawTexture(*title, {140, 300, 1000, 150}, {0, 0, 1, 1}, {1, 0.6f, 0.2f, 1});
       }},
      {"TintedTitleKept",
       [](DrawContext& c) {
         c.DrawTexture(*title, {140, 300, 1000, 150}, {0, 0, 1, 1}, {1, 0.6f, 0.2f, 1});
       },
       true},
      {"FadedFullScreen",
       [](DrawContext& c) {
         c.DrawTexture(*art, {0, 0, W, H}, {0, 0, 1, 1}, {1, 1, 1, 160 / 255.0f});
       }},
      {"StretchLinearFullScreen",
       [](DrawContext& c) {
         c.DrawTexture(*bigArt, {0, 0, W, H});
       }},
      {"StretchLinearFullScreenKept",
       [](DrawContext& c) {
         c.DrawTexture(*bigArt, {0, 0, W, H});
       },
       true},
      {"StretchLinearSticker",
       [](DrawContext& c) {
         c.DrawTexture(*sticker, {500, 200, 300, 300});
       }},
      {"StretchNearestPixelArt",
       [](DrawContext& c) {
         c.DrawTexture(*pixelArt, {0, 0, W, H});
       }},
      // A camera zoom: the sky and a transparent hill grow by a pixel or two every frame, so no stretch
      // is ever drawn twice at one size and every visible pixel is stretched afresh.
      {"ZoomLinearSky",
       [](DrawContext& c) {
         static int frame = 0;
         const float grow = static_cast<float>(frame++ % 200);
         c.DrawTexture(*sky, {-grow, -grow * 0.5f, W + 2 * grow, H + grow});
       },
       true},
      {"ZoomLinearHill",
       [](DrawContext& c) {
         static int frame = 0;
         const float grow = static_cast<float>(frame++ % 200);
         c.DrawTexture(*hill, {-60 - grow, 200 - grow * 0.4f, 1400 + 2 * grow, 520 + grow * 0.8f});
       },
       true},
      {"ZoomNearestPixelArt",
       [](DrawContext& c) {
         static int frame = 0;
         const float grow = static_cast<float>(frame++ % 200);
         c.DrawTexture(*pixelArt, {100 - grow, 50 - grow * 0.5f, 960 + 2 * grow, 540 + grow});
       },
       true},
      // A driving frame's turned pictures: a wheel and a tilted car body.
      {"TurnedWheel 64",
       [](DrawContext& c) {
         c.DrawQuad(wheel.get(), Turned(400, 300, 64, 64, 37), {0, 0, 1, 1}, {1, 1, 1, 1});
       }},
      {"TurnedBody 256x128",
       [](DrawContext& c) {
         c.DrawQuad(sticker.get(), Turned(600, 320, 256, 128, -8), {0, 0, 1, 1}, {1, 1, 1, 1});
       }},
      {"TurnedNearest 128",
       [](DrawContext& c) {
         c.DrawQuad(pixelArt.get(), Turned(600, 320, 128, 128, 120), {0, 0, 1, 1}, {1, 1, 1, 1});
       }},
  };
}

// A new screen for each run means no texture or stretch carries over from another case.
void Run(benchmark::State& state, const Case& c, bool engineRaster) {
  Screen screen(c.keepStretches);
  screen.Draw(engineRaster, c.draw);  // uploads, and the first sighting of a stretch
  for (auto _ : state) screen.Draw(engineRaster, c.draw);
}

// Collects each run's time per iteration, to print the ratios after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The keys match the registered names, and the times come in the unit set at registration,
    // microseconds, which the table's "us" relies on.
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedCPUTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-32s %12s %12s %8s\n", "path (1280x720, CPU time)", "SDL", "engine", "SDL/engine");
    for (const Case& c : Cases()) {
      // A case left out by a command-line filter reads as 0 here and gets no row, which also
      // avoids dividing by zero. With 900 for SDL and 300 for the engine the row ends in 3.0x.
      double sdl = times["Sdl/" + std::string(c.name)], ours = times["Engine/" + std::string(c.name)];
      if (sdl > 0 && ours > 0) std::printf("%-32s %9.1f us %9.1f us %8.1fx\n", c.name, sdl, ours, sdl / ours);
    }
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  Log::SetStderr(false);
  for (const Case& c : Cases()) {
    for (bool engineRaster : {false, true})
      benchmark::RegisterBenchmark((std::string(engineRaster ? "Engine/" : "Sdl/") + c.name).c_str(),
                                   [c, engineRaster](benchmark::State& s) { Run(s, c, engineRaster); })
          ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
