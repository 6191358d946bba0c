// A fast stroke on the garage's car body: a 640 x 300 paint buffer drawn at its own size on a 1280 x 720
// screen, the garage's brush (a round tip 0.15 of the body's height across), and a finger that sweeps
// back and forth over the whole body in 60 pointer samples, one per frame, each far from the last. Every
// iteration is one whole frame: the input, the painter stamping the sample and filling the way from the
// last one, the body composed again where it changed, and the screen drawn. The target is at most 2 ms
// a frame (`ms/frame`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/painting/Brush.h"
#include "game/painting/PaintShader.h"
#include "game/painting/PaintSpriteShader.h"
#include "game/painting/Paintable.h"
#include "game/painting/SpritePaint.h"

namespace {

constexpr int W = 640, H = 300, SAMPLES = 60;

void FastStroke(benchmark::State& state) {
  engine::PlatformOptions o;
  o.width = 1280;
  o.height = 720;
  engine::Runtime runtime(engine::CreateHeadlessPlatform(o));
  engine::SceneObject& cam = engine::SceneObject::Create("Main Camera");
  cam.tag = engine::Camera::MAIN_CAMERA_TAG;
  cam.GetTransform().SetPosition({0, 0, -10});
  cam.AddComponent<engine::Camera>().orthographicSize = 3.6f;  // 100 screen pixels a world unit

  // A body shaped like a car's: opaque inside a rounded outline, clear around it.
  auto texture = std::make_shared<engine::Texture2D>(W, H);
  std::vector<engine::Color32> body(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float dx = (x - W / 2.0f) / (W / 2.0f), dy = (y - H / 2.0f) / (H / 2.0f);
      body[static_cast<size_t>(y) * W + x] =
          dx * dx * dx * dx + dy * dy * dy * dy < 1 ? engine::Color32{255, 80, 100, 255} : engine::Color32{};
    }
  texture->SetPixels32(body);
  texture->Apply();
  engine::SceneObject& bodyObject = engine::SceneObject::Create("Body");
  bodyObject.AddComponent<engine::SpriteRenderer>().sprite =
      engine::Sprite::Create(texture, engine::Rect(0, 0, W, H), {0.5f, 0.5f}, 100, "bench_body");
  auto& paintable = bodyObject.AddComponent<game::Paintable>();
  paintable.borderTexture = texture;

  auto paintMaterial = std::make_shared<engine::Material>(game::PaintShader::NAME);
  auto brush = std::make_shared<game::Brush>();
  brush->SetPaintMaterial(paintMaterial);
  constexpr int TIP = 64;
  auto tip = std::make_shared<engine::Texture2D>(TIP, TIP);
  std::vector<engine::Color32> dot(TIP * TIP);
  for (int y = 0; y < TIP; ++y)
    for (int x = 0; x < TIP; ++x)
      dot[y * TIP + x] = {255, 255, 255, std::hypot(x - 31.5f, y - 31.5f) < 31 ? uint8_t{255} : uint8_t{0}};
  tip->SetPixels32(dot);
  brush->SetBrushTexture(tip);
  brush->SetBrushColor({1, 0.85f, 0.1f, 1});
  brush->SetBrushScale(0.15f);

  engine::SceneObject& painterObject = engine::SceneObject::Create("Painter");
  painterObject.SetActive(false);
  auto& painter = painterObject.AddComponent<game::SpritePaint>();
  painter.paintBrush = brush;
  painter.paintMaterial = paintMaterial;
  painter.spriteMaterial = std::make_shared<engine::Material>(game::PaintSpriteShader::NAME);
  painter.paintables.emplace_back(&paintable);
  painterObject.SetActive(true);
  painter.UpdatePaintBrush();
  runtime.Step();

  // The samples of one stroke: across the body and back, in a zigzag from top to bottom.
  std::vector<engine::Vec2> samples;
  for (int i = 0; i < SAMPLES; ++i) {
    float across = (i % 2 == 0) ? 0.1f : 0.9f;
    float down = 0.15f + 0.7f * static_cast<float>(i) / (SAMPLES - 1);
    samples.push_back({320 + across * W, 210 + down * H});
  }
  int i = 0;
  double seconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    if (i == 0) {
      engine::Input::Push({engine::InputEvent::Kind::MouseMove, engine::Key::Unknown, samples[0], 0});
      engine::Input::Push({engine::InputEvent::Kind::MouseDown, engine::Key::Unknown, samples[0], 0});
    } else {
      engine::Input::Push({engine::InputEvent::Kind::MouseMove, engine::Key::Unknown, samples[i], 0});
    }
    auto start = std::chrono::steady_clock::now();
    runtime.Step();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
    if (++i == SAMPLES) {
      // The finger lifts; a fresh stroke starts on a clean body next time round.
      state.PauseTiming();
      engine::Input::Push({engine::InputEvent::Kind::MouseUp, engine::Key::Unknown, samples.back(), 0});
      runtime.Step();
      paintable.bufferTex->Fill({});
      i = 0;
      state.ResumeTiming();
    }
  }
  state.counters["ms/frame"] = frames ? 1000 * seconds / static_cast<double>(frames) : 0;
}
BENCHMARK(FastStroke)->Unit(benchmark::kMillisecond)->Iterations(SAMPLES * 10);

}  // namespace

BENCHMARK_MAIN();
