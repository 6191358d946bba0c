// Ray casts, point overlaps and collider shapes.
#include <cmath>

#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, RayAgainstASlopeReportsItsNormalAndDistance) {
  auto& slope = Object("Slope");
  slope.GetTransform().SetEulerAngles({0, 0, 30});
  auto& box = Box(slope, {20, 1});
  RaycastHit2D hit = Physics2D::Raycast({0, 10}, {0, -1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider.Get(), &box);
  EXPECT_FALSE(hit.rigidbody);
  // The top face lies 0.5 from the centre along its normal. Straight up at x = 0 that becomes 0.5
  // / cos 30° = 0.577, so the ray from y = 10 travels about 9.423.
  const float top = 0.5f / std::cos(30 * DEG2RAD);
  EXPECT_NEAR(hit.distance, 10 - top, 1e-4f);
  // The fraction is the distance over the ray's full length of 100, here about 0.0942.
  EXPECT_NEAR(hit.fraction, (10 - top) / 100, 1e-6f);
  EXPECT_NEAR(hit.point.x, 0, 1e-4f);
  EXPECT_NEAR(hit.point.y, top, 1e-4f);
  // World up turned 30° counterclockwise: (-0.5, 0.866).
  EXPECT_NEAR(hit.normal.x, -std::sin(30 * DEG2RAD), 1e-4f);
  EXPECT_NEAR(hit.normal.y, std::cos(30 * DEG2RAD), 1e-4f);
  // The angle between the world up and the normal is the slope's.
  EXPECT_NEAR(std::acos(Vec2::Dot(hit.normal, {0, 1})) * RAD2DEG, 30, 1e-2f);
}

TEST_F(PhysicsTest, RayThatHitsNothingReportsDistanceZero) {
  auto& ground = Object("Ground", {0, -50});
  Box(ground, {10, 1});
  struct Case {
    Vec2 origin, direction;
    float distance;
  } cases[] = {{{0, 0}, {0, 1}, 1000}, {{0, 0}, {0, -1}, 10}, {{100, 0}, {0, -1}, Physics2D::INFINITE_DISTANCE}};
  // The first ray points away from the ground, the second stops at y = -10 above the top at -49.5,
  // and the third passes at x = 100 where the ground ends at x = 5.
  for (auto [origin, direction, distance] : cases) {
    RaycastHit2D hit = Physics2D::Raycast(origin, direction, distance);
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.fraction, 0);
  }
  // Far below without a limit it does hit, precisely.
  RaycastHit2D far = Physics2D::Raycast({0, 0}, {0, -3}, Physics2D::INFINITE_DISTANCE);
  ASSERT_TRUE(far);
  // The direction has length 3, yet the distance is in world units: 49.5, not 16.5.
  EXPECT_NEAR(far.distance, 49.5f, 1e-4f);
  ground.GetTransform().SetPosition({0, -5000, 0});
  far = Physics2D::Raycast({0, 0}, {0, -1});
  ASSERT_TRUE(far);
  // Floats near 5000 are about 0.0005 apart, so this tolerance leaves room for only two such
  // steps.
  EXPECT_NEAR(far.distance, 4999.5f, 1e-3f);
}

// The boxes are stacked below the origin with tops at -0.5 (Hidden), -1.5 (Car) and -4.5 (Road).
// Each ray must report the nearest box whose layer is in the mask and pass through the rest.
TEST_F(PhysicsTest, RayLayerMasksChooseWhatIsHit) {
  Layers::SetName(8, "ROAD");
  Layers::SetName(9, "Car");
  auto& road = Object("Road", {0, -5});
  road.layer = 8;
  Box(road, {10, 1});
  auto& car = Object("Car", {0, -2});
  car.layer = 9;
  Box(car, {1, 1});
  auto& hidden = Object("Hidden", {0, -1});
  // The default mask leaves this layer out, so the nearest box shows up only with ALL_LAYERS.
  hidden.layer = Layers::NameToLayer("Ignore Raycast");
  Box(hidden, {1, 1});
  struct Case {
    uint32_t mask;
    const char* expected;  // nullptr: nothing
  } cases[] = {{Layers::GetMask({"ROAD"}), "Road"},
               {Layers::GetMask({"Car"}), "Car"},
               {Layers::GetMask({"ROAD", "Car"}), "Car"},
               {Physics2D::DEFAULT_RAYCAST_LAYERS, "Car"},
               {Physics2D::ALL_LAYERS, "Hidden"},
               {Layers::GetMask({"Water"}), nullptr},
               {0, nullptr}};
  for (auto [mask, expected] : cases) {
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, -1}, 100, mask);
    if (!expected) {
      EXPECT_FALSE(hit) << mask;
    } else {
      ASSERT_TRUE(hit) << mask;
      EXPECT_EQ(hit.collider->Owner().name, expected) << mask;
    }
  }
  // A layer changed at run time counts at once.
  car.layer = 8;
  // The car's top at -1.5 is nearer than the road's at -4.5, so the same ROAD mask now gives the
  // car, with no physics step in between.
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, -1}, 100, Layers::GetMask({"ROAD"})).collider->Owner().name, "Car");
}

TEST_F(PhysicsTest, RaysStartingInsideAndPointRaysHitWhatContainsTheOrigin) {
  auto& outer = Object("Outer", {0, 0});
  Box(outer, {4, 4});
  auto& far = Object("Far", {10, 0});
  auto& farBody = Body(far, RigidBodyType2D::Static);
  Box(far, {1, 1});

  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->Owner().name, "Outer");
  EXPECT_EQ(hit.distance, 0);
  // Inside a box there is no face to report, so the normal is the ray's direction reversed.
  EXPECT_EQ(hit.normal, (Vec2{-1, 0}));

  // Outer contains the origin and is now passed over, so the ray goes on to Far's left face at x =
  // 9.5.
  Physics2D::SetQueriesStartInColliders(false);
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->Owner().name, "Far");
  EXPECT_EQ(hit.rigidbody.Get(), &farBody);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

  // A ray without direction (an orthographic camera's ray seen in 2D) tests the point itself.
  hit = Physics2D::Raycast({10, 0}, {0, 0});
  // The point test still finds Far although starting inside colliders is switched off above.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->Owner().name, "Far");
  EXPECT_EQ(hit.distance, 0);
  // x = 5 lies between Outer, which ends at 2, and Far, which begins at 9.5.
  EXPECT_FALSE(Physics2D::Raycast({5, 0}, {0, 0}));
}

TEST_F(PhysicsTest, QueriesSkipTriggersWhenAskedTo) {
  auto& zone = Object("Zone", {0, -2});
  Box(zone, {2, 2}).SetIsTrigger(true);
  auto& floor = Object("Floor", {0, -6});
  Box(floor, {2, 2});
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, -1}).collider->Owner().name, "Zone");
  EXPECT_EQ(Physics2D::OverlapPoint({0, -2})->Owner().name, "Zone");
  // With triggers skipped the ray passes through Zone to Floor. The point finds nothing, because
  // Floor only spans y from -7 to -5.
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, -1}).collider->Owner().name, "Floor");
  EXPECT_EQ(Physics2D::OverlapPoint({0, -2}), nullptr);
}

TEST_F(PhysicsTest, OverlapPointListsNearestTheCameraFirst) {
  auto make = [&](const std::string& name, float z) -> Collider2D& {
    auto& o = Object(name);
    // Object places everything at depth 0, so the depth is written again here.
    o.GetTransform().SetPosition({0, 0, z});
    return Box(o, {2, 2});
  };
  make("Back", 5);
  make("Front", -1);
  make("MiddleOld", 0);
  make("MiddleNew", 0);
  auto& edgeObj = Object("Line");
  // The line runs through both points tested below, yet it is never listed: an edge has no inside.
  edgeObj.AddComponent<EdgeCollider2D>().SetPoints({{-5, 0}, {5, 0}});
  std::vector<std::string> names;
  for (Collider2D* c : Physics2D::OverlapPointAll({0.5f, 0})) names.push_back(c->Owner().name);
  // Smaller z comes first, and at equal depth the newer object precedes the older one.
  EXPECT_EQ(names, (std::vector<std::string>{"Front", "MiddleNew", "MiddleOld", "Back"}));
  EXPECT_TRUE(Physics2D::OverlapPointAll({3, 0}).empty());
  EXPECT_TRUE(Physics2D::OverlapPointAll({0.5f, 0}, 0).empty());
}

TEST_F(PhysicsTest, ShapesCoverWhatTheyDescribe) {
  // A concave outline (a U) is solid in its arms and empty in its notch.
  auto& u = Object("U");
  auto& poly = u.AddComponent<PolygonCollider2D>();
  // The arms reach y = 3 on both sides, and the notch between x = -1 and 1 has its floor at y = 1.
  poly.SetPoints({{-3, 0}, {3, 0}, {3, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-3, 3}});
  EXPECT_TRUE(poly.OverlapPoint({-2, 2}));
  EXPECT_TRUE(poly.OverlapPoint({2, 2}));
  EXPECT_TRUE(poly.OverlapPoint({0, 0.5f}));
  EXPECT_FALSE(poly.OverlapPoint({0, 2}));
  RaycastHit2D notch = Physics2D::Raycast({0, 10}, {0, -1});
  ASSERT_TRUE(notch);
  // Filling the outline to its convex hull would stop this ray at y = 3.
  EXPECT_NEAR(notch.point.y, 1, 1e-4f);

  // A capsule's round end, an offset circle on a scaled object, and a scaled, turned box's bounds.
  auto& cap = Object("Capsule", {10, 0});
  auto& capsule = cap.AddComponent<CapsuleCollider2D>();
  capsule.SetSize({1, 3});
  EXPECT_NEAR(Physics2D::Raycast({10, 10}, {0, -1}).point.y, 1.5f, 1e-4f);
  // The round end has radius 0.5 around (10, 1). The point is 0.45 off on both axes, about 0.64
  // away, though a 1 × 3 box would contain it.
  EXPECT_FALSE(capsule.OverlapPoint({10.45f, 1.45f}));  // outside the round corner
  EXPECT_TRUE(capsule.OverlapPoint({10.45f, 0}));

  auto& ballObj = Object("Ball", {20, 0});
  ballObj.GetTransform().SetLocalScale({2, 1, 1});
  auto& ball = Circle(ballObj, 0.5f);
  // The scale applies to the offset too: the centre lands at x = 22. The radius grows by the
  // larger scale to 1, so 22.9 is inside, while (20.9, 1.05) is about 1.5 from the centre.
  ball.SetOffset({1, 0});
  EXPECT_TRUE(ball.OverlapPoint({22.9f, 0}));
  EXPECT_FALSE(ball.OverlapPoint({21.0f - 0.1f, 1.05f}));

  auto& crate = Object("Crate", {30, 0});
  crate.GetTransform().SetEulerAngles({0, 0, 90});
  crate.GetTransform().SetLocalScale({2, 1, 1});
  // The size times the scale gives 4 × 1, and the quarter turn swaps the sides to 1 × 4.
  Rect b = Box(crate, {2, 1}).Bounds();
  EXPECT_NEAR(b.width, 1, 1e-4f);
  EXPECT_NEAR(b.height, 4, 1e-4f);
  EXPECT_NEAR(b.center().x, 30, 1e-4f);
}

TEST_F(PhysicsTest, UnusableShapesAreLoggedAndIgnored) {
  auto& o = Object("Broken");
  auto& poly = o.AddComponent<PolygonCollider2D>();
  poly.SetPoints({{0, 0}, {1, 0}});
  EXPECT_TRUE(log.Contains("Collider2D on Broken"));
  // The ray crosses the segment between the two points, so it would hit if they were taken as an
  // edge.
  EXPECT_FALSE(Physics2D::Raycast({0.5f, 5}, {0, -1}));
  poly.SetPoints({{0, 0}, {1, 0}, {2, 0}});  // no area
  // A usable outline brings the same collider back after two refused ones.
  poly.SetPoints({{0, 0}, {1, 0}, {1, 1}});
  EXPECT_TRUE(Physics2D::Raycast({0.9f, 5}, {0, -1}));
  auto& c = Object("Dot");
  Circle(c, 0);
  // Two refused outlines and the circle of radius zero account for three messages; more are
  // allowed.
  EXPECT_GE(log.Count("Collider2D on "), 3u);
  EXPECT_FALSE(Physics2D::OverlapPoint({-0.5f, 0.5f}));
}
