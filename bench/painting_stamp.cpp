// One real paint stamp (the buffer copied through the paint shader into a scratch texture, the stamp
// drawn over the brush's footprint, the footprint copied back) on 1024x1024 and 256x256 buffers, against
// two memcpy of the same buffer in the same run. Then a stamp and a frame that shows it on a 512x512
// sprite: the sprite composed again over the stamp's area only, or whole.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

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

// A painter over one paintable sprite of size x size pixels in a headless engine.
struct Painting {
  std::unique_ptr<engine::Runtime> runtime;
  std::shared_ptr<game::Brush> brush;
  game::Paintable* paintable = nullptr;
  std::shared_ptr<engine::Material> spriteMaterial;

  explicit Painting(int size) {
    engine::PlatformOptions o;
    o.width = 320;
    o.height = 180;
    runtime = std::make_unique<engine::Runtime>(engine::CreateHeadlessPlatform(o));
    auto texture = std::make_shared<engine::Texture2D>(size, size);
    std::vector<engine::Color32> white(static_cast<size_t>(size) * size, {255, 255, 255, 255});
    texture->SetPixels32(white);
    engine::SceneObject& cam = engine::SceneObject::Create("Main Camera");
    cam.tag = engine::Camera::MAIN_CAMERA_TAG;
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>().orthographicSize = 0.5f * size / 100;
    engine::SceneObject& body = engine::SceneObject::Create("Body");
    body.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite::Create(
        texture, engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), {0.5f, 0.5f}, 100, "bench");
    paintable = &body.AddComponent<game::Paintable>();

    auto paintMaterial = std::make_shared<engine::Material>(game::PaintShader::NAME);
    brush = std::make_shared<game::Brush>();
    brush->SetPaintMaterial(paintMaterial);
    auto tip = std::make_shared<engine::Texture2D>(64, 64);
    std::vector<engine::Color32> dot(64 * 64, {255, 255, 255, 200});
    tip->SetPixels32(dot);
    brush->SetBrushTexture(tip);
    brush->SetBrushColor({0.9f, 0.2f, 0.1f, 1});
    brush->SetBrushScale(0.1f);

    engine::SceneObject& o2 = engine::SceneObject::Create("Painter");
    o2.SetActive(false);
    auto& painter = o2.AddComponent<game::SpritePaint>();
    painter.paintBrush = brush;
    painter.paintMaterial = paintMaterial;
    spriteMaterial = std::make_shared<engine::Material>(game::PaintSpriteShader::NAME);
    painter.spriteMaterial = spriteMaterial;
    painter.paintables.emplace_back(paintable);
    o2.SetActive(true);
  }
};

void RealStamp(benchmark::State& state) {
  Painting p(static_cast<int>(state.range(0)));
  engine::Mat4 trs = engine::Mat4::TRS({}, engine::Quat::AngleAxis(15, {0, 0, 1}), engine::Vec3(10, 10, 10));
  float x = 0.2f;
  for (auto _ : state) {
    // The brush moves from 0.2 to about 0.8 in steps of 0.001 and then starts again, some 600
    // places, so successive stamps do not land on the same spot.
    x = x > 0.8f ? 0.2f : x + 0.001f;
    // The brush is placed first, because UpdateSprite then paints with its current position.
    p.brush->UpdateBrush({x, 0.5f}, trs);
    p.paintable->UpdateSprite(false);
    // Makes the compiler treat the painted pixels as used, so it cannot drop the work.
    benchmark::DoNotOptimize(p.paintable->bufferTex->Pixels().data());
    benchmark::ClobberMemory();
  }
  // Counts 4 bytes a pixel for the two copies of a stamp: 8,388,608 bytes at 1024x1024. TwoMemcpy
  // counts the same, so their byte rates compare directly.
  state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(0) * 4 * 2);
}

// range(1): 0 composes the stamp's area, 1 the whole sprite (a property changed every frame).
void StampAndShow(benchmark::State& state) {
  Painting p(static_cast<int>(state.range(0)));
  bool whole = state.range(1) != 0;
  engine::Mat4 trs = engine::Mat4::TRS({}, engine::Quat::AngleAxis(15, {0, 0, 1}), engine::Vec3(10, 10, 10));
  p.runtime->Step();
  float x = 0.2f;
  int frame = 0;
  for (auto _ : state) {
    x = x > 0.8f ? 0.2f : x + 0.001f;
    p.brush->UpdateBrush({x, 0.5f}, trs);
    p.paintable->UpdateSprite(false);
    if (whole) p.spriteMaterial->SetFloat("_Frame", static_cast<float>(++frame));
    p.runtime->Step();
  }
}

void TwoMemcpy(benchmark::State& state) {
  size_t bytes = static_cast<size_t>(state.range(0)) * state.range(0) * 4;
  // Filling both vectors touches their memory before timing starts, so first-use page faults are
  // not measured.
  std::vector<uint8_t> buffer(bytes, 7), scratch(bytes, 0);
  for (auto _ : state) {
    std::memcpy(scratch.data(), buffer.data(), bytes);
    // The second copy writes back what is already there, so without these barriers the compiler
    // could remove the copies.
    benchmark::DoNotOptimize(scratch.data());
    benchmark::ClobberMemory();
    std::memcpy(buffer.data(), scratch.data(), bytes);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes) * 2);
}

}  // namespace

BENCHMARK(RealStamp)->Name("Stamp/Real")->Arg(1024)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(StampAndShow)
    ->Name("Stamp/AndShow")
    ->ArgNames({"size", "whole"})
    ->Args({512, 0})
    ->Args({512, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(TwoMemcpy)->Name("Stamp/TwoMemcpy")->Arg(1024)->Arg(256)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
