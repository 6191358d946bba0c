// Tweens in the frame loop: end values, easing along the way, completion exactly once, delays,
// killing, targets that die, and tweens that advance in physics steps regardless of the time scale.
#include "engine/anim/Tween.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class TweenTest : public EngineTest {
 protected:
  SceneObject& Platform() {
    auto& o = SceneObject::Create("Platform");
    o.GetTransform().SetPosition({0, 0, 0});
    return o;
  }
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(TweenTest, MoveReachesTheTargetAndCompletesExactlyOnce) {
  auto& o = Platform();
  int completions = 0;
  Vec3 atCompletion;
  Tween t = Tween::Move(o, {6, 3, 0}, 0.5f).OnComplete([&] {
    ++completions;
    atCompletion = o.GetTransform().position();
  });
  Frames(15);  // 0.25 s of 1/60 s frames
  EXPECT_TRUE(t.IsActive());
  ExpectNear(o.GetTransform().position(), {3, 1.5f, 0}, 1e-3f);
  Frames(16);
  EXPECT_EQ(completions, 1);
  ExpectNear(atCompletion, {6, 3, 0}, 0);
  EXPECT_FALSE(t.IsActive());
  Frames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(runtime->System<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenTest, EasingShapesThePathAndNestedTransformsMoveInWorldSpace) {
  auto& parent = SceneObject::Create("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  auto& child = SceneObject::Create("Child", &parent);
  Tween::Move(child, {14, 0, 0}, 1.0f).SetEase(Ease::InQuad);
  Frames(30);  // half way in time, a quarter of the way in distance
  ExpectNear(child.GetTransform().position(), {11, 0, 0}, 1e-3f);
  Frames(40);
  ExpectNear(child.GetTransform().position(), {14, 0, 0});
  ExpectNear(child.GetTransform().localPosition(), {2, 0, 0});
}

TEST_F(TweenTest, DelayScaleRotationAndValueTweens) {
  auto& o = Platform();
  float value = -1;
  Tween::Scale(o, {3, 3, 3}, 0.5f).SetDelay(0.5f);
  Tween::RotateZ(o, 90, 0.5f);
  Tween::Value(0, 100, 1.0f, [&](float v) { value = v; });
  Frames(30);
  ExpectNear(o.GetTransform().localScale(), {1, 1, 1}, 1e-3f);
  EXPECT_NEAR(o.GetTransform().localEulerAngles().z, 90, 1e-4f);
  EXPECT_NEAR(value, 50, 0.5f);
  Frames(31);
  ExpectNear(o.GetTransform().localScale(), {3, 3, 3});
  EXPECT_EQ(value, 100);
}

TEST_F(TweenTest, KilledTweensAndDeadTargetsNeverCallBack) {
  auto& a = Platform();
  auto& b = Platform();
  auto& c = Platform();
  int calls = 0;
  Tween killed = Tween::Move(a, {5, 0, 0}, 1).OnComplete([&] { ++calls; });
  Tween::Move(b, {5, 0, 0}, 1).OnComplete([&] { ++calls; });
  Tween::Move(c, {5, 0, 0}, 1).OnComplete([&] { calls += 100; });
  Frames(10);
  killed.Kill();
  Destroy(b);
  EXPECT_EQ(Tween::KillAll(c, true), 1);  // completes at once
  EXPECT_EQ(calls, 100);
  ExpectNear(c.GetTransform().position(), {5, 0, 0});
  Vec3 stopped = a.GetTransform().position();
  Frames(90);
  EXPECT_EQ(calls, 100);
  ExpectNear(a.GetTransform().position(), stopped);
}

TEST_F(TweenTest, ZeroDurationLandsAndCompletesOnTheNextAdvance) {
  auto& o = Platform();
  int calls = 0;
  Tween::Move(o, {1, 2, 3}, 0).OnComplete([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  ExpectNear(o.GetTransform().position(), {1, 2, 3});
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
  auto& o = Platform();
  std::vector<int> order;
  Tween::Move(o, {2, 0, 0}, 0.25f).OnComplete([&] {
    order.push_back(1);
    Tween::Move(o, {0, 0, 0}, 0.25f).OnComplete([&] { order.push_back(2); });
  });
  Frames(40);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  ExpectNear(o.GetTransform().position(), {0, 0, 0});
}

TEST_F(TweenTest, FrameTweensFollowTheTimeScaleWhilePhysicsTweensIgnoreIt) {
  auto& frame = Platform();
  auto& physics = Platform();
  Tween::Move(frame, {10, 0, 0}, 1);
  bool done = false;
  Tween::Move(physics, {10, 0, 0}, 1).SetUpdate(TweenUpdate::Physics).OnComplete([&] { done = true; });
  Time::SetTimeScale(0.5f);
  Frames(30);  // half a second of real time
  EXPECT_NEAR(frame.GetTransform().position().x, 2.5f, 0.05f);
  // Physics steps come in whole 0.02 s steps of scaled time; each stands for 0.04 s of real time.
  EXPECT_NEAR(physics.GetTransform().position().x, 5.0f, 0.41f);
  Frames(32);
  EXPECT_TRUE(done);
  EXPECT_EQ(physics.GetTransform().position().x, 10);
  Time::SetTimeScale(1);
}

TEST_F(TweenTest, PhysicsTweensMoveInsideThePhysicsStep) {
  // A behaviour reading positions in its physics hook sees the tween advance step by step.
  struct Probe : Behaviour {
    SceneObject* target = nullptr;
    std::vector<float> seen;
    void OnPhysicsStep() override { seen.push_back(target->GetTransform().position().x); }
  };
  auto& o = Platform();
  auto& probe = SceneObject::Create("Probe").AddComponent<Probe>();
  probe.target = &o;
  Tween::Move(o, {1, 0, 0}, 0.1f).SetUpdate(TweenUpdate::Physics);
  Frames(12);
  ASSERT_GE(probe.seen.size(), 6u);
  // Behaviour hooks run before the tween's advance in each step.
  EXPECT_NEAR(probe.seen[1], 0.2f, 1e-4f);
  EXPECT_NEAR(probe.seen[2], 0.4f, 1e-4f);
  EXPECT_NEAR(probe.seen.back(), 1.0f, 1e-4f);
}
