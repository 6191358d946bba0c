/*
 * Places boxes in a headless engine, runs frames and checks which trigger begins are reported and
 * to whom. The fixture's Box puts a probe on every box, solid or trigger, so both sides of a
 * meeting can be heard. All probes append to one shared list, which therefore also shows the order
 * of the calls. Tests change a box first, then run frames, and only then read the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider3D.h"
#include "engine/physics3d/ITriggerHandler3D.h"
#include "engine/physics3d/PhysicsSystem3D.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::BoxCollider3D;
using engine::SceneObject;
using engine::Vec3;

// Writes down every begin it hears: "<own object> met <other object>".
class BeginProbe : public engine::Behaviour, public engine::ITriggerHandler3D {
  DD_TYPE(BeginProbe)
 public:
  void OnTriggerBegin3D(BoxCollider3D& other) override {
    heard.push_back(Owner().name + " met " + other.Owner().name);
    // Recorded first, so this side's begin stays in the list even when it switches the other box
    // off.
    if (disableOtherOnBegin) other.SetEnabled(false);
  }
  bool disableOtherOnBegin = false;
  // Static, so it outlives the probes and keeps entries from destroyed boxes. It must be cleared
  // before a test counts from zero.
  static inline std::vector<std::string> heard;
};
DD_REGISTER_COMPONENT(BeginProbe)
void BeginProbe::Describe(engine::TypeBuilder<BeginProbe>&) {}

class TriggerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    BeginProbe::heard.clear();
  }
  static BoxCollider3D& Box(const std::string& name, Vec3 position, Vec3 size, bool trigger) {
    SceneObject& o = SceneObject::Create(name);
    o.GetTransform().SetPosition(position);
    auto& box = o.AddComponent<BoxCollider3D>();
    // Size and trigger flag are filled in after the component is added. No frame runs in between,
    // so the first step sees the finished box.
    box.size = size;
    box.isTrigger = trigger;
    o.AddComponent<BeginProbe>();
    return box;
  }
  // Enough frames for at least one physics step.
  void Step() { Frames(2); }
};

TEST_F(TriggerTest, ABeginIsReportedOnceToBothSidesWhileTheyOverlap) {
  BoxCollider3D& finish = Box("Finish", {10, 0, 0}, {2, 10, 10}, true);
  BoxCollider3D& car = Box("Car", {0, 0, 0}, {3, 1, 1}, false);
  Step();
  EXPECT_TRUE(BeginProbe::heard.empty());

  // Finish spans x from 9 to 11 and the car now spans 7.5 to 10.5, so they overlap without sharing
  // a centre.
  car.GetTransform().SetPosition({9, 0, 0});
  Step();
  EXPECT_EQ(BeginProbe::heard, (std::vector<std::string>{"Finish met Car", "Car met Finish"}));
  EXPECT_TRUE(engine::PhysicsSystem3D::Get().IsTouching(finish, car));
  car.GetTransform().SetPosition({10, 0, 0});
  Frames(20);
  // Moving deeper inside and staying there for many frames adds no further begin.
  EXPECT_EQ(BeginProbe::heard.size(), 2u);

  // Parted, then back in: a new overlap.
  car.GetTransform().SetPosition({20, 0, 0});
  Step();
  EXPECT_FALSE(engine::PhysicsSystem3D::Get().IsTouching(finish, car));
  car.GetTransform().SetPosition({10, 0, 0});
  Step();
  // Two more entries, one for each side, because the pair was forgotten when the car left.
  EXPECT_EQ(BeginProbe::heard.size(), 4u);
}

TEST_F(TriggerTest, OverlapFollowsPositionScaleAndCentreAndNeedsATrigger) {
  struct Case {
    const char* what;
    Vec3 position, size, center, scale;
    bool trigger;
    bool meets;
  };
  // The probe is a unit box at the origin; the other box's shape decides.
  const Case cases[] = {
      {"apart", {3, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, true, false},
      {"faces touching do not count", {1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, true, false},
      {"scaled up to reach", {3, 0, 0}, {1, 1, 1}, {0, 0, 0}, {6, 1, 1}, true, true},
      {"centre moved onto it", {3, 0, 0}, {1, 1, 1}, {-3, 0, 0}, {1, 1, 1}, true, true},
      {"mirrored by a negative scale", {0.5f, 0, 0}, {1, 1, 1}, {0, 0, 0}, {-1, 1, 1}, true, true},
      {"apart in depth", {0, 0, 5}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, true, false},
      {"two solid boxes", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, false, false},
  };
  // The probe reaches x = 0.5. Scaled by 6, the box at x = 3 spans 0 to 6 and overlaps it; a
  // centre of -3 brings the box back to the origin. The touching box begins exactly at 0.5, which
  // does not count. The mirrored one must still span 0 to 1 despite its negative scale.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeginProbe::heard.clear();
    BoxCollider3D& probe = Box("Probe", {0, 0, 0}, {1, 1, 1}, false);
    BoxCollider3D& other = Box("Other", c.position, c.size, c.trigger);
    other.center = c.center;
    other.GetTransform().SetLocalScale(c.scale);
    Step();
    EXPECT_EQ(!BeginProbe::heard.empty(), c.meets);
    // The two solid boxes coincide, so their missing begin says nothing about the shapes. Overlaps
    // is compared only where a trigger is involved.
    if (c.trigger) {
      EXPECT_EQ(probe.Overlaps(other), c.meets);
    }
    // Both go before the next case, or its boxes would also meet these at the origin.
    engine::DestroyImmediate(&probe.Owner());
    engine::DestroyImmediate(&other.Owner());
  }
}

TEST_F(TriggerTest, ADisabledOrDestroyedBoxIsForgottenAndMeetsAgainWhenEnabled) {
  BoxCollider3D& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  BoxCollider3D& car = Box("Car", {0, 0, 0}, {1, 1, 1}, false);
  Step();
  ASSERT_EQ(BeginProbe::heard.size(), 2u);

  car.SetEnabled(false);
  Step();
  EXPECT_FALSE(engine::PhysicsSystem3D::Get().IsTouching(zone, car));
  // Disabling ends the contact without a begin; enabling in place then counts as a new meeting for
  // both sides.
  EXPECT_EQ(BeginProbe::heard.size(), 2u);
  car.SetEnabled(true);
  Step();
  EXPECT_EQ(BeginProbe::heard.size(), 4u);

  // A handler that switches the other side off in its begin: the other side is not called.
  BeginProbe::heard.clear();
  BoxCollider3D& late = Box("Late", {20, 0, 0}, {1, 1, 1}, false);
  // The car is already inside the zone and gets no new begin, so the flag acts only on Late.
  zone.GetComponent<BeginProbe>()->disableOtherOnBegin = true;
  Step();
  late.GetTransform().SetPosition({0, 0, 0});
  Step();
  // Late's own begin is missing because Zone's handler ran first and disabled it. Car and Late
  // overlap too, but both are solid.
  EXPECT_EQ(BeginProbe::heard, (std::vector<std::string>{"Zone met Late"}));

  engine::DestroyImmediate(&zone.Owner());
  Step();
  // Destroying the zone adds no entry.
  EXPECT_EQ(BeginProbe::heard.size(), 1u);
}

}  // namespace
