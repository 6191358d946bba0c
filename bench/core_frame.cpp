// Frame loop cost with many behaviours, and the cost of resuming many suspended routines.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Overrides no hook, so it shows the cost of merely having behaviours; it also hosts the routines
// below.
struct Idle : Behaviour {};
struct Ticking : Behaviour {
  int ticks = 0;
  void OnFrame() override { ++ticks; }
};

std::unique_ptr<Runtime> MakeRuntime() {
  Log::SetStderr(false);
  return std::make_unique<Runtime>(CreateHeadlessPlatform());
}

template <class B>
void FrameWithBehaviours(benchmark::State& state) {
  auto rt = MakeRuntime();
  // Built outside the timed loop, so creation is not counted.
  for (int i = 0; i < state.range(0); ++i) SceneObject::Create("B").AddComponent<B>();
  rt->Step();  // first frames and the hook lists settle
  for (auto _ : state) rt->Step();
  // Counting behaviours as items gives a cost for each one: 500 iterations over 10000 make
  // 5,000,000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ResumeRoutines(benchmark::State& state) {
  auto rt = MakeRuntime();
  auto& host = SceneObject::Create("Host").AddComponent<Idle>();
  // The lambda captures nothing, so its routines need nothing from it after it is gone. Each call
  // makes a separate routine that waits again after every frame.
  auto loop = []() -> Routine {
    while (true) co_await NextFrame();
  };
  for (int i = 0; i < state.range(0); ++i) host.StartRoutine(loop());
  // Lets the routines settle into their wait, so the timed steps measure only resuming.
  rt->Step();
  for (auto _ : state) rt->Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(FrameWithBehaviours<Idle>)->Name("Frame/10000BehavioursWithoutHooks")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithBehaviours<Ticking>)->Name("Frame/10000BehavioursWithFrameHook")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ResumeRoutines)->Name("Frame/Resume10000Routines")->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
