// The small helper library: vector rotation and easing, hierarchy look-ups, Unix time, constants.
#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/core/CameraWidthFit.h"
#include "game/core/Collider2DExtension.h"
#include "game/core/ComponentExtension.h"
#include "game/core/Constants.h"
#include "game/core/DateTimeExtension.h"
#include "game/core/PersistentSingleton.h"
#include "game/core/SafeArea.h"
#include "game/core/TransformExtension.h"
#include "game/core/Vector3Extension.h"
#include "tests/support/EngineFixture.h"

using namespace game;
using engine::Vec2;
using engine::Vec3;

// Positive degrees turn counter-clockwise with y pointing up, as the first and last rows show.
TEST(VectorExtensionTest, RotateAboutAnOrigin) {
  struct Case {
    Vec2 v, origin;
    float degrees;
    Vec2 expected;
  };
  // Second row: (2, 1) lies (1, 0) from its origin (1, 1); half a turn makes that (-1, 0), and
  // adding the origin back gives (0, 1).
  const Case cases[] = {
      {{1, 0}, {0, 0}, 90, {0, 1}},
      {{2, 1}, {1, 1}, 180, {0, 1}},
      {{3, 3}, {3, 3}, 45, {3, 3}},  // the origin itself stays fixed
      {{1, 0}, {0, 0}, -90, {0, -1}},
  };
  for (const auto& c : cases) {
    Vec2 r = Vector2Extension::Rotate(c.v, c.origin, c.degrees);
    // Sine and cosine in floating point rarely give exact zeros and ones, hence the tolerance.
    EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
  }
  // Only x and y are turned. The result's z is 0, neither the point's 7 nor the origin's 3.
  Vec3 r3 = Vector3Extension::Rotate2D({1, 0, 7}, {0, 0, 3}, 90);
  EXPECT_NEAR(r3.y, 1, 1e-5f);
  EXPECT_EQ(r3.z, 0);
}

TEST(VectorExtensionTest, LerpClampsAlphaAndAppliesTheEasingPerCoordinate) {
  // This easing does not limit t itself, so any clamping seen below comes from Lerp.
  auto linear = [](float a, float b, float t) { return a + (b - a) * t; };
  // An alpha of 2 is cut to 1 and gives the end point; without that the result would be (20, 30).
  Vec2 r = Vector2Extension::Lerp({0, 10}, {10, 20}, 2.0f, linear);
  EXPECT_EQ(r, (Vec2{10, 20}));
  // A quarter of 4, 8 and 12. These values are exact in binary, so plain equality is enough.
  Vec3 q = Vector3Extension::Lerp({0, 0, 0}, {4, 8, 12}, 0.25f, linear);
  EXPECT_EQ(q, (Vec3{1, 2, 3}));
}

TEST(DateTimeExtensionTest, UnixTimeConversions) {
  EXPECT_EQ(DateTimeExtension::ToUnixTime(DateTimeExtension::epoch), 0);
  EXPECT_EQ(DateTimeExtension::ToUnixTime(DateTimeExtension::FromUnixTime(1700000000)), 1700000000);
  engine::LogCapture log;
  // A moment that none of the texts below stands for, so getting it back can only mean the
  // fallback was used.
  auto fallback = DateTimeExtension::FromUnixTime(42);
  EXPECT_EQ(DateTimeExtension::FromUnixTime("not a number", fallback), fallback);
  // Digits followed by anything else reject the whole text; the leading 12 is not used.
  EXPECT_EQ(DateTimeExtension::FromUnixTime("12x", fallback), fallback);
  EXPECT_TRUE(log.Lines().empty());
  // A proper number that is out of range also gives the fallback but logs one line, unlike text
  // that is not a number, which is passed over silently.
  EXPECT_EQ(DateTimeExtension::FromUnixTime("99999999999999", fallback), fallback);  // past year 9999
  EXPECT_EQ(log.Lines().size(), 1u);
  // Negative values are valid: this is one day of 86400 seconds before the epoch.
  EXPECT_EQ(DateTimeExtension::ToUnixTime(DateTimeExtension::FromUnixTime("-86400", fallback)), -86400);
}

using HierarchyTest = testing_support::EngineTest;

TEST_F(HierarchyTest, DeepLookupsAndPathsThroughInactiveChildren) {
  auto& root = engine::SceneObject::Create("Root");
  auto& a = engine::SceneObject::Create("A", &root);
  auto& b = engine::SceneObject::Create("B", &a);
  auto& other = engine::SceneObject::Create("Other", &root);
  auto& deepB = engine::SceneObject::Create("B", &other);
  // With A switched off, finding the B below it shows that the look-ups do not skip inactive
  // objects.
  a.SetActive(false);
  auto& rt = root.GetTransform();
  EXPECT_EQ(TransformExtension::FindByHierarchy(rt, {"A", "B"}), &b.GetTransform());
  // Each name must match one level in turn; a missing step ends the search even though a B exists
  // deeper down.
  EXPECT_EQ(TransformExtension::FindByHierarchy(rt, {"Missing", "B"}), nullptr);
  // Two objects are called B. The one under A comes first in the hierarchy, so it is the one
  // returned, and it also leads the full list below.
  EXPECT_EQ(TransformExtension::FindDeepChild(rt, "B"), &b.GetTransform());
  auto all = TransformExtension::FindAllDeepChildren(rt, "B");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1], &deepB.GetTransform());
  EXPECT_EQ(ComponentExtension::GetAnalyticsName(deepB.GetTransform()), "Root.Other.B");

  auto excluded = TransformExtension::GetComponentsInChildren<engine::Transform>(rt, {&other.GetTransform()});
  // Root has four descendants and two are left out. Root's own transform is not counted either, or
  // this would be 3.
  EXPECT_EQ(excluded.size(), 2u);  // A and B; Other and everything below it skipped

  // No child is called "New", so one is created under Root. The flag tells whether the component
  // had to be added, not whether the object is new.
  auto [made, added] = TransformExtension::FetchComponentInChild<engine::Transform>(rt, "New");
  EXPECT_FALSE(added);  // every object has a transform
  EXPECT_EQ(made->Owner().Parent(), &root);
}

TEST_F(HierarchyTest, TransformJsonRoundTrip) {
  auto& o = engine::SceneObject::Create("O");
  o.GetTransform().SetLocalPosition({1, 2, 3});
  o.GetTransform().SetLocalScale({2, 2, 2});
  o.GetTransform().SetLocalEulerAngles({0, 0, 90});
  auto json = TransformExtension::ToJSON(o.GetTransform());
  // A fresh object starts without these values, so whatever matches below came through the JSON.
  auto& p = engine::SceneObject::Create("P");
  TransformExtension::FromJSON(p.GetTransform(), json);
  EXPECT_EQ(p.GetTransform().localPosition(), (Vec3{1, 2, 3}));
  // The angle is compared with a tolerance because converting a rotation to and from degrees may
  // round.
  EXPECT_NEAR(p.GetTransform().localEulerAngles().z, 90, 1e-3f);
}

TEST(ConstantsTest, CarLayerMaskAndRandomColours) {
  engine::Layers::SetName(8, "Car");
  // The mask has one bit set at the layer's number: layer 8 gives 1 << 8 = 256.
  EXPECT_EQ(Constants::GetCarLayerMask(), 1u << 8);
  // Each of the three components, on its own, spans the whole 0..1 range; alpha is always 1.
  engine::Random::Seed(11);
  // Low starts at the top of the range and high at the bottom, so the first colour replaces both.
  // The fixed seed makes the 1000 draws repeatable.
  engine::Color low{1, 1, 1, 1}, high{0, 0, 0, 0};
  for (int i = 0; i < 1000; ++i) {
    engine::Color c = Constants::GetRandomColor();
    EXPECT_EQ(c.a, 1);
    // Pointers to members let the three channels share the same checks while each keeps its own
    // extremes.
    for (auto channel : {&engine::Color::r, &engine::Color::g, &engine::Color::b}) {
      ASSERT_GE(c.*channel, 0);
      ASSERT_LE(c.*channel, 1);
      low.*channel = std::min(low.*channel, c.*channel);
      high.*channel = std::max(high.*channel, c.*channel);
    }
  }
  for (auto channel : {&engine::Color::r, &engine::Color::g, &engine::Color::b}) {
    // With 1000 evenly spread draws, missing the lowest or highest 2% is practically impossible,
    // so a failure points to a narrower range or a channel tied to something else.
    EXPECT_LT(low.*channel, 0.02f);
    EXPECT_GT(high.*channel, 0.98f);
  }
}

namespace {
// Both are empty because the base template supplies everything; passing the type itself gives each
// its own separate instance.
struct Solo : game::Singleton<Solo> {};
struct Keeper : game::PersistentSingleton<Keeper> {};
}  // namespace

TEST_F(HierarchyTest, SingletonsFindOrCreateTheirInstanceAndAPersistentSecondRemovesItself) {
  auto& placed = engine::SceneObject::Create("Placed").AddComponent<Solo>();
  EXPECT_EQ(Solo::Instance(), &placed);
  // Removed at once and not at the end of a frame, so the next look-up cannot find it.
  engine::DestroyImmediate(&placed.Owner());
  Solo* made = Solo::Instance();  // none left: a new object carries one
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->Owner().name, "Placed");

  auto& first = engine::SceneObject::Create("First").AddComponent<Keeper>();
  // Held through a Ref, which turns false when the object is destroyed; that is how its removal is
  // seen below.
  engine::Ref<engine::SceneObject> second(engine::SceneObject::Create("Second"));
  second->AddComponent<Keeper>();
  // The second one is removed in the course of a frame, not while it is being added.
  Frames(1);
  EXPECT_EQ(Keeper::Instance(), &first);
  // The survivor is moved to the kept scene.
  EXPECT_EQ(first.Owner().GetScene(), &runtime->KeptScene());
  EXPECT_FALSE(second);
}

// The safe area: a panel's top edge follows the part of the screen no notch covers.
class SafeAreaTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The event is static and shared by all tests in the process, so listeners from an earlier
    // test are dropped before the new objects register.
    SafeAreaDetection::OnSafeAreaChanged.Clear();
    engine::SceneObject::Create("Watcher").AddComponent<SafeAreaDetection>();
    auto& canvas = engine::SceneObject::Create("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    auto& panelObject = engine::SceneObject::Create("Panel", &canvas);
    panelRect = &panelObject.AddComponent<engine::RectTransform>();
    // Values well away from 0 and 1, so a test can tell which of the four edges was moved.
    panelRect->SetAnchorMin({0.1f, 0.2f});
    panelRect->SetAnchorMax({0.9f, 0.5f});
    panel = &panelObject.AddComponent<SafeAreaPanel>();
  }
  void TearDown() override {
    // A test may have added a listener that refers to its own local variables, which are gone by
    // now, so the event is cleared before the engine shuts down.
    SafeAreaDetection::OnSafeAreaChanged.Clear();
    EngineTest::TearDown();
  }
  // Both objects belong to the engine's scene and must not be used after the base fixture is taken
  // down.
  engine::RectTransform* panelRect = nullptr;
  SafeAreaPanel* panel = nullptr;
};

TEST_F(SafeAreaTest, WithoutANotchThePanelReachesTheTopAndOnlyItsTopEdgeMoves) {
  Frames(1);
  // Only the top changes, from 0.5 to 1.0; the right edge keeps its 0.9.
  EXPECT_EQ(panelRect->anchorMax(), (Vec2{0.9f, 1.0f}));
  EXPECT_EQ(panelRect->anchorMin(), (Vec2{0.1f, 0.2f}));
}

TEST_F(SafeAreaTest, AChangeAtRunTimeReachesEnabledPanelsWithinAPhysicsStep) {
  // The first placement happens before the counter is attached, so only later changes are counted.
  Frames(1);
  int announced = 0;
  SafeAreaDetection::OnSafeAreaChanged.Add([&](engine::Rect) { ++announced; });
  runtime->GetPlatform().SetSafeArea({0, 0, 640, 324});  // a 36-pixel notch at the top
  Frames(4);                                             // a 1/60 s frame holds at most one 1/50 s step
  EXPECT_EQ(announced, 1);
  // The screen is 360 pixels high, so the top edge goes to 324 / 360 = 0.9.
  EXPECT_FLOAT_EQ(panelRect->anchorMax().y, 0.9f);

  // A disabled panel stays where it is; enabled again, it follows the next change.
  panel->SetEnabled(false);
  runtime->GetPlatform().SetSafeArea({0, 0, 640, 288});
  Frames(4);
  // The change to 288 is still announced, but the disabled panel keeps 0.9 instead of moving to
  // 288 / 360 = 0.8.
  EXPECT_EQ(announced, 2);
  EXPECT_FLOAT_EQ(panelRect->anchorMax().y, 0.9f);
  panel->SetEnabled(true);
  runtime->GetPlatform().SetSafeArea({0, 0, 640, 360});
  Frames(4);
  EXPECT_FLOAT_EQ(panelRect->anchorMax().y, 1.0f);
}

using ColliderExtensionTest = testing_support::EngineTest;

TEST_F(ColliderExtensionTest, CopyFromTakesTheShapeOfTheSameKindAndAlwaysTheOffset) {
  auto& from = engine::SceneObject::Create("From");
  auto& box = from.AddComponent<engine::BoxCollider2D>();
  // None of the values set on these three is a collider's starting value, so a match on the copies
  // shows that they were really carried over.
  box.SetSize({3, 2});
  box.SetOffset({1, -1});
  auto& circle = from.AddComponent<engine::CircleCollider2D>();
  circle.SetRadius(2.5f);
  circle.SetOffset({0, 4});
  auto& polygon = from.AddComponent<engine::PolygonCollider2D>();
  polygon.SetPoints({{0, 0}, {2, 0}, {1, 3}});

  auto& to = engine::SceneObject::Create("To");
  auto& toBox = to.AddComponent<engine::BoxCollider2D>();
  auto& toCircle = to.AddComponent<engine::CircleCollider2D>();
  auto& toPolygon = to.AddComponent<engine::PolygonCollider2D>();
  Collider2DExtension::CopyFrom(toBox, box);
  Collider2DExtension::CopyFrom(toCircle, circle);
  Collider2DExtension::CopyFrom(toPolygon, polygon);
  EXPECT_EQ(toBox.Size(), (Vec2{3, 2}));
  EXPECT_EQ(toBox.Offset(), (Vec2{1, -1}));
  EXPECT_EQ(toCircle.Radius(), 2.5f);
  EXPECT_EQ(toCircle.Offset(), (Vec2{0, 4}));
  EXPECT_EQ(toPolygon.Points(), polygon.Points());

  // Different kinds: only the offset travels.
  Collider2DExtension::CopyFrom(toBox, circle);
  // The circle's radius has no meaning for a box, so the size stays, while the offset changes from
  // (1, -1) to the circle's (0, 4).
  EXPECT_EQ(toBox.Size(), (Vec2{3, 2}));
  EXPECT_EQ(toBox.Offset(), (Vec2{0, 4}));
}

TEST_F(ColliderExtensionTest, IsOverlappingComparesWorldBoundingBoxes) {
  // Returns the base type because the overlap check works on any kind of collider. The objects
  // stay in the scene after the lambda ends, so the references remain valid.
  auto box = [](const char* name, Vec2 at) -> engine::Collider2D& {
    auto& o = engine::SceneObject::Create(name);
    o.GetTransform().SetPosition({at.x, at.y, 0});
    return o.AddComponent<engine::BoxCollider2D>();  // 1 x 1
  };
  engine::Collider2D& a = box("A", {0, 0});
  engine::Collider2D& near = box("Near", {0.5f, 0.5f});
  engine::Collider2D& touching = box("Touching", {1, 0});
  engine::Collider2D& far = box("Far", {3, 0});
  // A frame runs first so that the positions set above have reached the world bounding boxes.
  Frames(1);
  EXPECT_TRUE(Collider2DExtension::IsOverlapping(a, near));
  // The boxes are centred on their objects, so A ends at x = 0.5 exactly where this one begins. A
  // shared edge counts as overlapping.
  EXPECT_TRUE(Collider2DExtension::IsOverlapping(a, touching));
  EXPECT_FALSE(Collider2DExtension::IsOverlapping(a, far));
  far.SetEnabled(false);
  // A disabled collider overlaps nothing, not even itself.
  EXPECT_FALSE(Collider2DExtension::IsOverlapping(far, far));
}

TEST(CameraWidthFitTest, GrowsTheSizeOnlyWhereTheWidthWouldNotFit) {
  struct Case {
    float sceneSize, minimumWidth, aspect, expected;
  };
  // The visible width is 2 x size x aspect. At 4:3 a size of 5 shows only 13.3 units, so it grows
  // to 17 / (2 x 4/3) = 6.375. A minimum of 0 asks for nothing, and an aspect of 0 must return the
  // scene's size without being divided by.
  const Case cases[] = {
      {5, 17, 16.0f / 9.0f, 5},       // 17.8 units already show
      {5, 17, 4.0f / 3.0f, 6.375f},   // a tablet: grown until 17 units fit
      {5, 17, 21.0f / 9.0f, 5},       // a wide phone shows more, the size stays
      {5, 0, 4.0f / 3.0f, 5},         // switched off
      {5, 17, 0, 5},                  // no screen yet
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CameraWidthFit::FittedSize(c.sceneSize, c.minimumWidth, c.aspect), c.expected)
        << "aspect " << c.aspect << " width " << c.minimumWidth;
  }
}
