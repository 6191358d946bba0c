// One frame of each built-in scene, as the build list names them, headless at 1280x720 and 2560x1440,
// after the scene has loaded and settled; at 1280x720 also drawn through SDL alone (/sdl), without the
// engine raster. A scene added to the build list is measured without a change here.
// SceneChange/<scene>: the scene loaded asynchronously from the home scene and the home scene again,
// as a player's scene change runs them; the time is the slowest frame of the two loads (the main
// thread's processor time), which a picture read or decoded while a scene is built would show.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/ProcessInfo.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "game/core/SceneBuilder.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/ParentalGateScreen.h"
#include "game/screens/PrivacyPolicyScreen.h"

namespace {

constexpr int SETTLE_FRAMES = 180;  // loads finish and opening animations end

// Game state kept in statics between runs, reset as a fresh start of the game would have it.
void ResetForNewRun() {
  engine::Input::Reset();
  game::SceneBuilder::ResetForNewRun();
  game::GameOverScreen::ResetForNewRun();
  game::ParentalGateScreen::ResetForNewRun();
  game::PrivacyPolicyScreen::ResetForNewRun();
}

constexpr const char* HOME = "HomeScene";
constexpr int AFTER_LOAD_FRAMES = 10;  // the new scene's first frames, its first draws among them
constexpr int LOAD_FRAME_LIMIT = 2000;

// Runs measure in a fresh headless runtime on a fresh data folder.
template <class Measure>
void InRuntime(benchmark::State& state, int width, int height, bool engineRaster, Measure measure) {
  std::string folder = (std::filesystem::temp_directory_path() / "dd-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  engine::PersistentData::SetPath(folder);
  engine::Preferences::Open(folder);
  engine::Random::Seed(1);
  ResetForNewRun();
  {
    engine::PlatformOptions o;
    o.width = width;
    o.height = height;
    engine::Runtime runtime(engine::CreateHeadlessPlatform(o));
    engine::Physics2D::SetCollisionMatrix(engine::ProjectSettings::IgnoredCollisions());
    engine::AssetStore::Get();
    runtime.System<engine::EventSystem>();
    runtime.System<engine::RenderSystem>().UseEngineRaster(engineRaster);
    measure(runtime);
  }
  ResetForNewRun();
  engine::PersistentData::SetPath("");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

void SceneFrame(benchmark::State& state, const std::string& scene, int width, int height, bool engineRaster) {
  InRuntime(state, width, height, engineRaster, [&](engine::Runtime& runtime) {
    if (!engine::SceneManager::Get().LoadScene(scene)) {
      state.SkipWithError(("cannot load " + scene).c_str());
      return;
    }
    for (int i = 0; i < SETTLE_FRAMES; ++i) runtime.Step();
    for (auto _ : state) runtime.Step();
  });
}

// The slowest frame, by the main thread's processor time, of an asynchronous load of the scene and
// of the first frames after it.
double SlowestFrameOfLoad(engine::Runtime& runtime, const std::string& scene) {
  auto load = engine::SceneManager::Get().LoadSceneAsync(scene);
  double slowest = 0;
  for (int frame = 0, after = 0; frame < LOAD_FRAME_LIMIT && after < AFTER_LOAD_FRAMES; ++frame) {
    double start = engine::ProcessInfo::ThreadCpuSeconds();
    runtime.Step();
    slowest = std::max(slowest, engine::ProcessInfo::ThreadCpuSeconds() - start);
    if (load->IsDone()) ++after;
  }
  return load->IsDone() && !load->Failed() ? slowest : -1;
}

void SceneChange(benchmark::State& state, const std::string& scene) {
  InRuntime(state, 1280, 720, true, [&](engine::Runtime& runtime) {
    if (!engine::SceneManager::Get().LoadScene(HOME)) {
      state.SkipWithError("cannot load the home scene");
      return;
    }
    for (int i = 0; i < SETTLE_FRAMES; ++i) runtime.Step();
    for (auto _ : state) {
      double there = SlowestFrameOfLoad(runtime, scene), back = SlowestFrameOfLoad(runtime, HOME);
      if (there < 0 || back < 0) {
        state.SkipWithError(("cannot change to " + scene + " and back").c_str());
        return;
      }
      state.SetIterationTime(std::max(there, back));
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderr(false);
  engine::ContentRoot::SetPath(DD_SOURCE_DIR "/content");
  if (engine::ContentRoot::Exists(engine::ProjectSettings::FILE)) engine::ProjectSettings::Load();
  engine::BuildList scenes;
  scenes.Load();
  struct Variant {
    int w, h;
    bool engineRaster;
  };
  for (const engine::BuildList::Entry& entry : scenes.Entries())
    for (Variant v : {Variant{1280, 720, true}, Variant{1280, 720, false}, Variant{2560, 1440, true}}) {
      std::string name = "Scene/" + entry.name + "/" + std::to_string(v.w) + "x" + std::to_string(v.h) +
                         (v.engineRaster ? "" : "/sdl");
      benchmark::RegisterBenchmark(name.c_str(), [scene = entry.name, v](benchmark::State& s) {
        SceneFrame(s, scene, v.w, v.h, v.engineRaster);
      })->Unit(benchmark::kMillisecond);
    }
  for (const engine::BuildList::Entry& entry : scenes.Entries())
    if (entry.name != HOME)
      benchmark::RegisterBenchmark(("SceneChange/" + entry.name).c_str(),
                                   [scene = entry.name](benchmark::State& s) { SceneChange(s, scene); })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
