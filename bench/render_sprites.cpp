// Drawing cost headless (software renderer at 1280x720): many sprites per frame, straight, turned and
// through a custom sprite shader; and a plain copy blit of a 1024x1024 render texture against memcpy of
// the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderPass.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Lays an overlay over the sprite by its opacity, like the painting sprite shader.
class OverlayShader : public Shader {
  // Colour moves from the base towards the overlay by the overlay's alpha times the opacity: base
  // red 0.2, overlay red 1 and a weight of 0.5 give 0.6. Alpha takes the larger of the two, so
  // paint over a clear part of the sprite still shows.
  void Render(ShaderPass& p) const override {
    TextureSampler main = p.Sampler("_MainTex"), overlay = p.Sampler("_OverlayTex");
    float opacity = p.GetFloat("_OverlayOpacity", 1);
    p.ForEachPixel([&](Vec2 uv) {
      Color b = main.Sample(uv), o = overlay.Sample(uv);
      float a = o.a * opacity;
      return Color{b.r + (o.r - b.r) * a, b.g + (o.g - b.g) * a, b.b + (o.b - b.b) * a, std::max(b.a, a)};
    });
  }
};

std::unique_ptr<Runtime> MakeRuntime() {
  Log::SetStderr(false);
  PlatformOptions o;
  o.width = 1280;
  o.height = 720;
  auto rt = std::make_unique<Runtime>(CreateHeadlessPlatform(o));
  SceneObject& cam = SceneObject::Create("Main Camera");
  cam.tag = "MainCamera";
  cam.GetTransform().SetPosition({0, 0, -10});
  // Half the view's height is 5 units, so 720 pixels cover 10 units: 72 pixels per unit. The ball
  // sprites use the same density to be drawn at their own size.
  cam.AddComponent<Camera>().orthographicSize = 5;
  return rt;
}

std::vector<std::shared_ptr<Sprite>> Sprites() {
  std::vector<std::shared_ptr<Sprite>> out;
  for (int k = 0; k < 4; ++k) {
    auto t = std::make_shared<Texture2D>(48, 48);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        float dx = x - 23.5f, dy = y - 23.5f;
        // Comparing squared distances avoids a square root. 23.5 is the middle of pixels 0 to 47,
        // so the disc is centred and the corners stay clear.
        bool inside = dx * dx + dy * dy < 23 * 23;
        t->SetPixel32(
            x, y, {static_cast<uint8_t>(60 * k), static_cast<uint8_t>(x * 5), 200, inside ? uint8_t{255} : uint8_t{0}});
      }
    t->Apply();
    out.push_back(Sprite::Create(t, {0, 0, 48, 48}, {0.5f, 0.5f}, 72, "ball"));  // 48 pixels on screen
  }
  return out;
}

// range(0): sprites; range(1): 0 straight, 1 turned and scaled.
void DrawSprites(benchmark::State& state) {
  auto rt = MakeRuntime();
  auto sprites = Sprites();
  int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    SceneObject& o = SceneObject::Create("s");
    // The multipliers scatter sprites repeatably within the view: x runs from -8.5 to 8.4 and y
    // from -4.7 to 4.6. Sprite 1 lands at (-4.8, 0.6). The pair of remainders repeats only after
    // 7990 sprites, so no two of the 2000 share a position.
    o.GetTransform().SetPosition({-8.5f + (i * 37 % 170) * 0.1f, -4.7f + (i * 53 % 94) * 0.1f, 0});
    if (state.range(1)) {
      o.GetTransform().SetEulerAngles({0, 0, static_cast<float>(i * 7 % 360)});
      o.GetTransform().SetLocalScale({1.3f, 1.3f, 1});
    }
    auto& r = o.AddComponent<SpriteRenderer>();
    // Four textures against five sorting orders have no common factor, so every order holds
    // sprites of all four textures.
    r.sprite = sprites[static_cast<size_t>(i) % sprites.size()];
    r.sortingOrder = i % 5;
  }
  // One frame runs untimed, to keep first-frame work out of the measurement.
  rt->Step();
  for (auto _ : state) rt->Step();
  state.counters["quads"] = rt->System<RenderSystem>().LastFrameStats().quads;
  // Counting sprites as items gives a rate that can be compared between the 1000 and 2000 runs.
  state.SetItemsProcessed(state.iterations() * n);
}

// Paintable sprites whose buffer changes every frame: each frame recomposes every one of them.
void DrawPaintedSprites(benchmark::State& state) {
  auto rt = MakeRuntime();
  Shader::Register("Bench/Overlay", std::make_unique<OverlayShader>());
  auto material = std::make_shared<Material>("Bench/Overlay");
  std::vector<std::shared_ptr<RenderTexture>> buffers;
  for (int i = 0; i < state.range(0); ++i) {
    auto tex = std::make_shared<Texture2D>(512, 256);
    tex->Apply();
    auto buffer = std::make_shared<RenderTexture>(512, 256);
    buffers.push_back(buffer);
    SceneObject& o = SceneObject::Create("body");
    // Three bodies stand at x = -6, -2 and 2. Each is 5.12 units wide, so neighbours overlap by
    // 1.12 units.
    o.GetTransform().SetPosition({-6.0f + 4 * i, 0, 0});
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprite::Create(tex, {0, 0, 512, 256}, {0.5f, 0.5f}, 100, "body");
    r.SetSharedMaterial(material);
    // The material is shared, while the block gives each renderer its own texture and paint
    // buffer.
    MaterialPropertyBlock block;
    block.SetTexture("_MainTex", tex);
    block.SetTexture("_OverlayTex", buffer);
    block.SetFloat("_OverlayOpacity", 1);
    r.SetPropertyBlock(block);
  }
  rt->Step();
  int frame = 0;
  for (auto _ : state) {
    // One pixel per buffer is enough to make a frame's content new, and it costs next to nothing
    // beside the redraw being measured. The index walks along the rows, frame 600 writing x = 88,
    // y = 1, and wraps at the buffer's end.
    for (auto& b : buffers) b->MutablePixels()[static_cast<size_t>(frame) % (512 * 256)] = {255, 0, 0, 255};
    ++frame;
    rt->Step();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr int BLIT_SIZE = 1024;

void BlitPlainCopy(benchmark::State& state) {
  RenderTexture src(BLIT_SIZE, BLIT_SIZE), dst(BLIT_SIZE, BLIT_SIZE);
  src.Fill({1, 2, 3, 4});
  for (auto _ : state) {
    Graphics::Blit(src, dst);
    // These two calls make the compiler treat the copied pixels as used, so it cannot drop the
    // copy.
    benchmark::DoNotOptimize(dst.Pixels().data());
    benchmark::ClobberMemory();
  }
  // Four bytes per pixel make 4,194,304 bytes an iteration. The 64-bit iteration count comes
  // first, so the whole product is computed in 64 bits.
  state.SetBytesProcessed(state.iterations() * BLIT_SIZE * BLIT_SIZE * 4);
}

void MemcpySameBytes(benchmark::State& state) {
  // The destination takes its size from the source, which must be declared first. Both vectors are
  // filled on construction, so their memory has already been touched before timing starts.
  std::vector<uint8_t> src(static_cast<size_t>(BLIT_SIZE) * BLIT_SIZE * 4, 1), dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.size()));
}

}  // namespace

// The first argument is the sprite count and the second selects straight or turned, read back as
// range(0) and range(1).
BENCHMARK(DrawSprites)->Name("Draw/SpritesStraight")->Args({1000, 0})->Args({2000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(DrawSprites)
    ->Name("Draw/SpritesTurnedScaled")
    ->Args({1000, 1})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DrawPaintedSprites)->Name("Draw/PaintedSprites512x256")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BlitPlainCopy)->Name("Blit/PlainCopy1024")->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpySameBytes)->Name("Blit/Memcpy1024")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
