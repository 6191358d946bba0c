// Line renderers and particle systems: their pixels, growth by code, and the particle life cycle.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

// Checks line strips and particles against the running engine. The line tests set points on a
// renderer, call Draw() to run one frame and keep its pixels, then probe world positions with
// AtWorld(), which reads the last kept screen, so a change shows up only after another Draw(). The
// particle tests mostly step time with Frames() and read counts, positions, velocities or bounds
// from the system itself. Both fixtures build their objects through a small helper whose defaults
// the tests then override.
class LineRendererTest : public RenderTest {
 protected:
  LineRenderer& Line() {
    auto& l = SceneObject::Create("line").AddComponent<LineRenderer>();
    // Half the width lies on each side of the path, so the edge is 0.25 out: a probe at 0.2 is
    // painted and one at 0.35 is not.
    l.startWidth = l.endWidth = 0.5f;
    l.startColor = l.endColor = {1, 0, 0, 1};
    return l;
  }
};

TEST_F(LineRendererTest, DrawsAStripOfItsWidthThroughItsPoints) {
  LineRenderer& l = Line();
  std::vector<Vec3> pts{{-2, 0, 0}, {2, 0, 0}, {2, 3, 0}};
  l.SetPositions(pts);
  Draw();
  EXPECT_EQ(AtWorld({0, 0}), RED);
  EXPECT_EQ(AtWorld({0, 0.2f}), RED);
  EXPECT_EQ(AtWorld({0, 0.35f}), BLACK);
  EXPECT_EQ(AtWorld({-2.3f, 0}), BLACK);
  EXPECT_EQ(AtWorld({2, 1.5f}), RED);
  EXPECT_EQ(AtWorld({2.2f, 0.2f}), RED);  // the mitred corner is filled
  EXPECT_EQ(AtWorld({2.4f, 1.5f}), BLACK);
}

TEST_F(LineRendererTest, CornerVerticesRoundTheTurnsAndTheEnds) {
  // A right-angle turn between two ends; round joints round off both ends, beyond their points.
  std::vector<Vec3> pts{{-2, 0, 0}, {2, 0, 0}, {2, 2, 0}};
  for (int corners : {0, 4}) {
    SCOPED_TRACE(corners);
    // Removes the line of the previous pass; otherwise its pixels would still be on screen when
    // the other corner setting is probed.
    for (LineRenderer* o : Runtime::FindObjectsOfType<LineRenderer>()) DestroyImmediate(&o->Owner());
    LineRenderer& l = Line();
    l.numCornerVertices = corners;
    l.SetPositions(pts);
    Draw();
    // Round ends reach 0.25 past the end points, so x = -2.2 is painted and -2.5 is not; with 0
    // corner vertices the strip stops flat at -2.
    Color32 end = corners ? RED : BLACK;
    EXPECT_EQ(AtWorld({-2.2f, 0}), end);
    EXPECT_EQ(AtWorld({2, 2.18f}), end);
    EXPECT_EQ(AtWorld({2.2f, 0.2f}), RED);  // the corner is filled either way
    EXPECT_EQ(AtWorld({0, 0}), RED);
    EXPECT_EQ(AtWorld({-2.5f, 0}), BLACK);
  }
}

TEST_F(LineRendererTest, GrowsPointByPointAsDrawingCodeAddsThem) {
  LineRenderer& l = Line();
  l.SetPositionCount(2);
  l.SetPosition(0, {-3, -2, 0});
  l.SetPosition(1, {-3, -2, 0});  // two equal points: nothing to draw yet
  Draw();
  EXPECT_EQ(AtWorld({-3, -2}), BLACK);
  l.SetPositionCount(l.PositionCount() + 1);
  // The first two points still coincide, so the strip must skip that zero-length piece and draw
  // from -3 to 1.
  l.SetPosition(l.PositionCount() - 1, {1, -2, 0});
  l.SetPosition(99, {5, 5, 0});  // ignored
  Draw();
  EXPECT_EQ(l.PositionCount(), 3);
  EXPECT_EQ(l.GetPosition(2), Vec3(1, -2, 0));
  // Reading an index past the end gives a zero vector.
  EXPECT_EQ(l.GetPosition(7), Vec3());
  EXPECT_EQ(AtWorld({-1, -2}), RED);
}

TEST_F(LineRendererTest, ColourAndWidthRunAlongTheLength) {
  LineRenderer& l = Line();
  l.startColor = {1, 0, 0, 1};
  l.endColor = {0, 0, 1, 1};
  l.startWidth = 1;
  l.endWidth = 0.1f;
  std::vector<Vec3> pts{{-4, 0, 0}, {4, 0, 0}};
  l.SetPositions(pts);
  Draw();
  Color32 left = AtWorld({-3.8f, 0}), right = AtWorld({3.8f, 0});
  // x = -3.8 is 0.2 along a length of 8, or 2.5%, so the colour is still almost pure red.
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 50);
  EXPECT_GT(right.b, 200);
  EXPECT_EQ(AtWorld({-3.8f, 0.4f}).a, 255);
  // The black background also has alpha 255, so the red channel is what proves the strip is here.
  // The width is about 0.98 at this point, reaching 0.49 from the centre.
  EXPECT_EQ(AtWorld({-3.8f, 0.4f}).r > 0, true);
  EXPECT_EQ(AtWorld({3.8f, 0.4f}), BLACK);
}

TEST_F(LineRendererTest, LocalPointsMoveWithTheObject) {
  LineRenderer& l = Line();
  l.useWorldSpace = false;
  std::vector<Vec3> pts{{-1, 0, 0}, {1, 0, 0}};
  l.SetPositions(pts);
  // Moved after the points were set: local points follow the transform as it is when drawn.
  l.GetTransform().SetPosition({0, 3, 0});
  Draw();
  EXPECT_EQ(AtWorld({0, 3}), RED);
  EXPECT_EQ(AtWorld({0, 0}), BLACK);
}

class ParticleSystemTest : public RenderTest {
 protected:
  ParticleSystem& Emitter() {
    SceneObject& o = SceneObject::Create("dust");
    auto& p = o.AddComponent<ParticleSystem>();
    // A fixed seed makes the random draws repeat from run to run.
    p.randomSeed = 7;
    return p;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
  ParticleSystem& p = Emitter();
  p.rateOverTime = 30;
  p.startLifetime = {0.5f, 0.5f};
  Frames(60);  // one second
  EXPECT_TRUE(p.IsPlaying());
  // Half a second of particles is alive at any time.
  EXPECT_NEAR(p.ParticleCount(), 15, 1);
  p.emissionEnabled = false;
  Frames(10);
  EXPECT_FALSE(p.IsEmitting());
  EXPECT_LT(p.ParticleCount(), 15);
  // 40 frames after emission stopped, about 0.67 seconds, even the youngest particle has outlived
  // its 0.5 seconds.
  Frames(30);
  EXPECT_EQ(p.ParticleCount(), 0);
  p.emissionEnabled = true;
  Frames(10);
  EXPECT_GT(p.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, BurstGravityAndSpeed) {
  ParticleSystem& p = Emitter();
  p.rateOverTime = 0;
  p.burstCount = 12;
  p.startSpeed = {0, 0};
  p.gravityModifier = 1;
  p.startLifetime = {10, 10};
  Frames(1);
  ASSERT_EQ(p.ParticleCount(), 12);
  Frames(59);
  // Falling from rest under 9.81 for about a second.
  for (const auto& particle : p.Particles()) {
    // Half of 9.81 is about 4.9 units down; the tolerance absorbs frame-by-frame integration and
    // the exact moment of birth.
    EXPECT_NEAR(particle.position.y, -0.5f * ParticleSystem::GRAVITY, 0.6f);
    EXPECT_NEAR(particle.position.x, 0, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, ConeAndSpeedRangeBoundTheVelocities) {
  ParticleSystem& p = Emitter();
  p.rateOverTime = 0;
  p.startSpeed = {2, 4};
  p.shapeAngle = 30;
  p.Emit(200);
  for (const auto& particle : p.Particles()) {
    float speed = particle.velocity.Length();
    EXPECT_GE(speed, 2 - 1e-4f);
    EXPECT_LE(speed, 4 + 1e-4f);
    // Measured from straight up, positive towards -x: (0, 1) gives 0 and (-1, 1) gives 45. No
    // frame has run since Emit(), so these are the velocities at birth.
    float angle = std::atan2(-particle.velocity.x, particle.velocity.y) * RAD2DEG;
    EXPECT_LE(std::fabs(angle), 30 + 1e-3f);
  }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereBorn) {
  ParticleSystem& world = Emitter();
  ParticleSystem& local = Emitter();
  local.simulationSpace = ParticleSystemSimulationSpace::Local;
  for (ParticleSystem* p : {&world, &local}) {
    p->rateOverTime = 0;
    p->startSpeed = {0, 0};
    p->startLifetime = {10, 10};
    p->Emit(1);
    // The move must follow Emit(), so that both particles are born at the origin and only the
    // local one is carried to x = 5.
    p->GetTransform().SetPosition({5, 0, 0});
  }
  Frames(1);
  EXPECT_NEAR(world.Particles()[0].position.x, 0, 1e-5f);
  EXPECT_NEAR(world.GetBounds().min().x, -0.5f, 1e-4f);
  EXPECT_NEAR(local.GetBounds().center.x, 5, 1e-4f);
}

TEST_F(ParticleSystemTest, OneShotEndsAfterItsDurationAndPlayRestarts) {
  ParticleSystem& p = Emitter();
  p.looping = false;
  p.duration = 0.5f;
  p.rateOverTime = 20;
  p.startLifetime = {0.2f, 0.2f};
  // Emission ends at 0.5 seconds and the last particle dies by about 0.7, so one second covers
  // both.
  Frames(60);
  EXPECT_FALSE(p.IsEmitting());
  EXPECT_FALSE(p.IsAlive());
  EXPECT_FALSE(p.IsPlaying());
  p.Play();
  Frames(6);
  EXPECT_GT(p.ParticleCount(), 0);
  // Passing true also clears the live particles at once, with no frame in between.
  p.Stop(true);
  EXPECT_EQ(p.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, NotPlayedOnWakeStaysIdleAndPauseFreezes) {
  SceneObject& o = SceneObject::Create("drops");
  // Inactive while the component is added, so playOnWake can be changed before activation wakes
  // it.
  o.SetActive(false);
  auto& p = o.AddComponent<ParticleSystem>();
  p.playOnWake = false;
  o.SetActive(true);
  Frames(10);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_EQ(p.ParticleCount(), 0);
  p.Play();
  Frames(10);
  int n = p.ParticleCount();
  ASSERT_GT(n, 0);
  p.Pause();
  Frames(10);
  // An unchanged count means that neither births nor deaths happened during the pause.
  EXPECT_EQ(p.ParticleCount(), n);
  EXPECT_TRUE(p.IsPaused());
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnInTheirColour) {
  ParticleSystem& p = Emitter();
  p.rateOverTime = 0;
  p.startSpeed = {0, 0};
  p.startSize = {2, 2};
  p.startLifetime = {10, 10};
  p.startColor = {0, 1, 0, 1};
  p.Emit(1);
  Draw();
  Color32 c = AtWorld({0, 0});
  EXPECT_EQ(c.r, 0);
  EXPECT_GT(c.g, 200);
  // A size of 2 centred on the origin reaches 1 unit each way, so 1.5 is outside.
  EXPECT_EQ(AtWorld({1.5f, 1.5f}), BLACK);
}

}  // namespace
