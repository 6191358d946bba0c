// Transform hierarchy: world placement through parents, keep-world reparenting, paths and sibling order.
#include "engine/core/Behaviour.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// Compares with a tolerance, as a turn by 90 degrees goes through rounded sines and cosines and
// seldom lands on whole numbers.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST_F(EngineTest, WorldPlacementComposesParentRotationAndScale) {
  auto& parent = SceneObject::Create("P");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 0, 90});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  auto& child = SceneObject::Create("C", &parent);
  child.GetTransform().SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns to (0, 2) and
  // moves to (10, 2).
  ExpectNear(child.GetTransform().position(), {10, 2, 0});
  EXPECT_NEAR(child.GetTransform().eulerAngles().z, 90, 1e-3f);
  child.GetTransform().SetPosition({0, 0, 0});
  // The same steps undone in reverse order: (-10, 0) from the parent, turned back to (0, 10),
  // halved to (0, 5).
  ExpectNear(child.GetTransform().localPosition(), {0, 5, 0});
}

TEST_F(EngineTest, ReparentingKeepsWorldPlacementOrLocalValues) {
  auto& a = SceneObject::Create("A");
  a.GetTransform().SetPosition({5, 5, 0});
  auto& b = SceneObject::Create("B");
  b.GetTransform().SetPosition({1, 2, 0});
  b.SetParent(&a, true);
  ExpectNear(b.GetTransform().position(), {1, 2, 0});
  // Keeping the world position means a new local one: (1, 2) - (5, 5) = (-4, -3).
  ExpectNear(b.GetTransform().localPosition(), {-4, -3, 0});
  b.SetParent(nullptr, false);
  // With false the local values stay, and without a parent they are the world position.
  ExpectNear(b.GetTransform().position(), {-4, -3, 0});
}

TEST_F(EngineTest, RootEulerAnglesKeepTheOtherAxesAndWrapTo360) {
  auto& o = SceneObject::Create("O");
  o.GetTransform().SetEulerAngles({0, 180, -30});
  Vec3 e = o.GetTransform().eulerAngles();
  EXPECT_NEAR(e.y, 180, 1e-4f);
  EXPECT_NEAR(e.z, 330, 1e-4f);
}

TEST_F(EngineTest, PathLookupSiblingOrderAndActiveInHierarchy) {
  auto& root = SceneObject::Create("Root");
  auto& body = SceneObject::Create("Body", &root);
  auto& wheel = SceneObject::Create("Wheel", &body);
  auto& second = SceneObject::Create("Second", &root);
  EXPECT_EQ(root.Find("Body/Wheel"), &wheel);
  EXPECT_EQ(root.Find("Body/Nothing"), nullptr);
  EXPECT_EQ(wheel.Path(), "Root/Body/Wheel");
  second.SetSiblingIndex(0);
  EXPECT_EQ(&root.GetChild(0), &second);
  root.SetActive(false);
  EXPECT_TRUE(wheel.ActiveSelf());
  EXPECT_FALSE(wheel.ActiveInHierarchy());
  // With false, inactive objects are skipped, the root included. With true all four count: Root,
  // Body, Wheel and Second.
  EXPECT_EQ(root.GetComponentInChildren<Transform>(false), nullptr);
  EXPECT_EQ(root.GetComponentsInChildren<Transform>(true).size(), 4u);
}
