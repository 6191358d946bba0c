// Saving a painted picture: what the frame loop spends (reading the buffer back and queueing it)
// against the whole PNG encode and crash-safe write that the picture writer does beside it, for the
// colouring pictures' 512x256 buffer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/ImageCodec.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PictureWriter.h"
#include "game/painting/PaintShader.h"
#include "game/painting/PaintSpriteShader.h"
#include "game/painting/Paintable.h"
#include "game/painting/SpritePaint.h"

namespace {

// Both benchmarks start from a fresh Saving, which sets a temporary data folder, starts a headless
// runtime and puts one generated picture both in a texture and in the paintable's buffer.
// OnTheFrameLoop saves through the paintable and lets the picture writer finish off the clock.
// EncodeAndWrite does the encode and the write inline, so both land in its time.
constexpr int WIDTH = 512, HEIGHT = 256;

// A painter over one 512x256 paintable, its buffer holding a picture with some detail to compress.
struct Saving {
  // Held by pointer so that the destructor can end the engine before the folder goes.
  std::unique_ptr<engine::Runtime> runtime;
  game::Paintable* paintable = nullptr;
  std::string folder;
  engine::Texture2D picture{WIDTH, HEIGHT};

  Saving() {
    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "dd-bench-save-XXXXXX").string();
    folder = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
    engine::PersistentData::SetPath(folder);
    engine::PlatformOptions o;
    o.width = 320;
    o.height = 180;
    runtime = std::make_unique<engine::Runtime>(engine::CreateHeadlessPlatform(o));
    auto texture = std::make_shared<engine::Texture2D>(WIDTH, HEIGHT);
    engine::SceneObject& body = engine::SceneObject::Create("Body");
    body.AddComponent<engine::SpriteRenderer>().sprite =
        engine::Sprite::Create(texture, engine::Rect(0, 0, WIDTH, HEIGHT), {0.5f, 0.5f}, 100, "bench_picture");
    paintable = &body.AddComponent<game::Paintable>();
    engine::SceneObject& o2 = engine::SceneObject::Create("Painter");
    // Inactive while its fields are filled, so that activation finds the materials and the
    // paintable already set.
    o2.SetActive(false);
    auto& painter = o2.AddComponent<game::SpritePaint>();
    painter.paintMaterial = std::make_shared<engine::Material>(game::PaintShader::NAME);
    painter.spriteMaterial = std::make_shared<engine::Material>(game::PaintSpriteShader::NAME);
    painter.paintables.emplace_back(paintable);
    o2.SetActive(true);
    std::vector<engine::Color32> pixels(static_cast<size_t>(WIDTH) * HEIGHT);
    // Red wraps every 256 columns (x = 300 gives 44), and alpha is a checkerboard of 16-pixel
    // squares: (0, 0) is clear, (16, 0) opaque, (16, 16) clear again.
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x)
        pixels[static_cast<size_t>(y) * WIDTH + x] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90,
                                                      static_cast<uint8_t>((x / 16 + y / 16) % 2 ? 255 : 0)};
    picture.SetPixels32(pixels);
    picture.Apply();
    engine::Graphics::Blit(picture, *paintable->bufferTex);
  }
  ~Saving() {
    // Queued saves still write into the folder, so they finish before the engine and the folder
    // go.
    engine::PictureWriter::WaitForAll();
    runtime.reset();
    engine::PersistentData::SetPath("");
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void OnTheFrameLoop(benchmark::State& state) {
  Saving s;
  for (auto _ : state) {
    s.paintable->SaveAsPng();
    state.PauseTiming();
    // Emptying the queue each time keeps one iteration's encode from competing with the next one's
    // timed save.
    engine::PictureWriter::WaitForAll();
    state.ResumeTiming();
  }
}

void EncodeAndWrite(benchmark::State& state) {
  Saving s;
  // Taken once, outside the loop, so reading the pixels is not timed.
  engine::Image image = s.picture.ToImage();
  std::string path = s.folder + "/whole.png";
  for (auto _ : state) {
    auto png = engine::ImageCodec::EncodePng(image);
    benchmark::DoNotOptimize(png);
    engine::PersistentData::WriteAllBytes(path, *png);
  }
}

}  // namespace

// With no fixed iteration count the library may call each function several times while it settles
// on one, building a new Saving per call.
BENCHMARK(OnTheFrameLoop)->Name("SavePicture/OnTheFrameLoop")->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeAndWrite)->Name("SavePicture/EncodeAndWrite")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
