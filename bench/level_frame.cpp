// A whole frame of the course "Level" as the game ships it, headless at 1280x720 with the software
// renderer: the red car driven with the gas held (physics steps with the car's handlers and the course's
// contacts, behaviours, the follow camera, particles, the road strips, sprites and the pedals' canvas).
// Reports the median frame CPU time of the main thread (goal: 4 ms or less), separately the level's
// physics step (goal: 1 ms or less), and the heap allocations a frame of steady driving makes (goal:
// none: the drawing keeps what it needs from frame to frame).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/EventSystem.h"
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

// The level loaded and the car rolling with the gas held, warmed up past its first loads.
std::unique_ptr<Runtime> DrivingLevel(int warmUpFrames) {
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

void LevelAllocations(benchmark::State& state) {
  auto rt = DrivingLevel(300);
  std::vector<int64_t> counts;
  for (auto _ : state) {
    const int64_t before = g_allocations.load();
    rt->Step();
    counts.push_back(g_allocations.load() - before);
  }
  std::sort(counts.begin(), counts.end());
  state.counters["median_per_frame"] = static_cast<double>(counts[counts.size() / 2]);
  state.counters["p90_per_frame"] = static_cast<double>(counts[counts.size() * 9 / 10]);
  state.counters["max_per_frame"] = static_cast<double>(counts.back());
  int64_t total = 0;
  for (int64_t c : counts) total += c;
  state.counters["mean_per_frame"] = static_cast<double>(total) / static_cast<double>(counts.size());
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
// 600 frames of steady driving after five seconds on the road.
BENCHMARK(LevelAllocations)->Name("Level/AllocationsPerFrame")->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelPhysicsStep)
    ->Name("Level/PhysicsStep")
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
