// A whole frame of the course "Level" as the game ships it, headless at 1280x720 with the software
// renderer: the red car driven with the gas held (physics steps with the car's handlers and the course's
// contacts, behaviours, the follow camera, particles, the road strips, sprites and the pedals' canvas).
// Reports the median frame CPU time of the main thread (goal: 4 ms or less), separately the level's
// physics step (goal: 1 ms or less), and the heap allocations a frame of steady driving makes over a whole
// drive (goal: none: the frame keeps the lists and pictures it needs from frame to frame).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenLocation.h"
#include "game/driving/LevelManager.h"

using namespace engine;

// Every allocation of the process through operator new is counted (the engine and the game allocate
// through it; C libraries' own mallocs are not seen).
namespace {
std::atomic<int64_t> g_allocations{0};
}  // namespace

// The replacements pair malloc with free themselves; the compiler sees only the inlined halves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t bytes) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t bytes) { return operator new(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Driving counts as steady a second after the car was handed back to the road.
constexpr int STEADY_AFTER_FRAMES = 60;

// The level loaded and, with gas, the car rolling with the gas held, warmed up past its first loads.
std::unique_ptr<Runtime> DrivingLevel(int warmUpFrames, bool gas = true) {
  Log::SetStderr(false);
  ContentRoot::SetPath(DD_SOURCE_CONTENT);
  ProjectSettings::Load();
  PersistentData::SetPath(std::string(DD_BENCH_DATA));
  Preferences::Open(std::string(DD_BENCH_DATA));
  PlatformOptions o;
  o.width = 1280;
  o.height = 720;
  auto rt = std::make_unique<Runtime>(CreateHeadlessPlatform(o));
  Physics2D::SetCollisionMatrix(ProjectSettings::IgnoredCollisions());
  AssetStore::Get();
  rt->System<EventSystem>();
  Random::Seed(1);
  SceneManager::Get().LoadScene("Level");
  if (!gas) return rt;
  for (int i = 0; i < 2000 && game::LevelManager::GameState() != game::GameState::CARDRIVE; ++i) rt->Step();
  Input::Push({InputEvent::Kind::KeyDown, Key::Right, {}, 0, 0, 1});
  for (int i = 0; i < warmUpFrames; ++i) rt->Step();
  return rt;
}

void Finish(std::unique_ptr<Runtime>& rt) {
  rt.reset();
  game::LevelManager::ResetForNewRun();
  Input::Reset();
}

void LevelFrame(benchmark::State& state) {
  auto rt = DrivingLevel(120);
  std::vector<double> frames;
  for (auto _ : state) {
    double start = ThreadSeconds();
    rt->Step();
    double seconds = ThreadSeconds() - start;
    frames.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames[frames.size() / 2] * 1e3;
  state.counters["p90_ms"] = frames[frames.size() * 9 / 10] * 1e3;
  state.counters["max_ms"] = frames.back() * 1e3;
  Finish(rt);
}

// The first drive of the scripted level drive (tests/e2e/fixtures/level-drive.txt), through the engine's
// input path: the gas held by its key from the start flag to the finish, the car wash and the house played
// with the mouse, both lifts and the coaster. Counted are the frames of steady driving: the car on the road
// (not in a mini-game, on a lift or the coaster) for a second already, so the hand-over and the camera's
// pan back are over. The script's own work between frames is not counted.
void LevelAllocations(benchmark::State& state) {
  std::string error;
  std::optional<InputScript> script = InputScript::Load(DD_SOURCE_DIR "/tests/e2e/fixtures/level-drive.txt", &error);
  if (!script) {
    state.SkipWithError(error.c_str());
    return;
  }
  script->SetObjectLocator([](const std::string& name) -> std::optional<Vec2> {
    SceneObject* object = InputScript::FindObject(name);
    return object ? ScreenLocation::Of(*object) : std::nullopt;
  });
  auto rt = DrivingLevel(0, false);
  std::vector<int64_t> counts;
  int64_t frames = 0, all = 0;
  for (auto _ : state) {
    game::GameState last = game::LevelManager::GameState();
    int64_t sinceChange = 0;
    // To the game-over screen, at most the drive's length twice over.
    for (int i = 0; i < 8000 && last != game::GameState::GAMEOVER; ++i) {
      script->BeforeFrame();
      const int64_t before = g_allocations.load();
      rt->Step();
      const int64_t made = g_allocations.load() - before;
      ++frames;
      all += made;
      const game::GameState now = game::LevelManager::GameState();
      sinceChange = now == last ? sinceChange + 1 : 0;
      last = now;
      if (now == game::GameState::CARDRIVE && sinceChange >= STEADY_AFTER_FRAMES) counts.push_back(made);
    }
  }
  if (counts.empty()) {
    state.SkipWithError("the car never drove steadily");
    Finish(rt);
    return;
  }
  std::vector<int64_t> sorted = counts;
  std::sort(sorted.begin(), sorted.end());
  int64_t total = 0, allocating = 0;
  for (int64_t c : counts) {
    total += c;
    allocating += c > 0;
  }
  state.counters["median_per_frame"] = static_cast<double>(sorted[sorted.size() / 2]);
  state.counters["p90_per_frame"] = static_cast<double>(sorted[sorted.size() * 9 / 10]);
  state.counters["max_per_frame"] = static_cast<double>(sorted.back());
  state.counters["mean_per_frame"] = static_cast<double>(total) / static_cast<double>(counts.size());
  state.counters["frames_that_allocate"] = static_cast<double>(allocating);
  state.counters["steady_frames"] = static_cast<double>(counts.size());
  state.counters["drive_frames"] = static_cast<double>(frames);
  state.counters["drive_mean_per_frame"] = static_cast<double>(all) / static_cast<double>(frames);
  Finish(rt);
}

void LevelPhysicsStep(benchmark::State& state) {
  auto rt = DrivingLevel(300);
  auto& physics = rt->System<PhysicsSystem2D>();
  std::vector<double> steps;
  for (auto _ : state) {
    double start = ThreadSeconds();
    physics.OnPhysicsStep(0.02f);
    double seconds = ThreadSeconds() - start;
    steps.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  std::sort(steps.begin(), steps.end());
  state.counters["median_ms"] = steps[steps.size() / 2] * 1e3;
  Finish(rt);
}

}  // namespace

// 1200 frames: twenty seconds of the drive, over the hills, the jump and the obstacles.
BENCHMARK(LevelFrame)->Name("Level/Frame1280x720")->Iterations(1200)->UseManualTime()->Unit(benchmark::kMillisecond);
// One drive of the course, start flag to finish.
BENCHMARK(LevelAllocations)->Name("Level/AllocationsPerFrame")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelPhysicsStep)
    ->Name("Level/PhysicsStep")
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
