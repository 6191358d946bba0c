/*
 * Checks the frame loop end to end: a component added to a scene object gets one OnFrame per
 * frame.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/Behaviour.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
struct Counter : Behaviour {
  int frames = 0;
  void OnFrame() override { ++frames; }
};
}  // namespace

TEST_F(EngineTest, Smoke) {
  auto& o = SceneObject::Create("A");
  auto& c = o.AddComponent<Counter>();
  Frames(3);
  EXPECT_EQ(c.frames, 3);
}
