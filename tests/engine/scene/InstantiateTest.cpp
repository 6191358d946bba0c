/*
 * Copies live objects, single components and templates with Instantiate and checks what the copies
 * refer to, where they are placed and when they wake. The fixture builds a small car by hand with
 * references both inside its own tree and out to a road, so each copy shows which ones are
 * redirected. Other tests take the same kind of car from a template file. The wake log is emptied
 * at the end of SetUp, so the wake checks see only what the copies add.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/engine/scene/ContentFixture.h"

namespace scene_test {
namespace {

using engine::SceneObject;
using engine::Vec3;

class InstantiateTest : public ContentTest {
 protected:
  // Car (Probe) with Body (Linker) and Wheel (EarlyProbe, disabled); Road lies outside the car.
  void SetUp() override {
    // The engine has to be running and the layers named before any object is created.
    ContentTest::SetUp();
    road = &SceneObject::Create("Road");
    car = &SceneObject::Create("Car");
    car->tag = "Car";
    car->layer = 8;
    carProbe = &car->AddComponent<Probe>();
    carProbe->label = "car";
    carProbe->speed = 4;
    body = &SceneObject::Create("Body", car);
    wheel = &SceneObject::Create("Wheel", car);
    wheel->GetTransform().SetLocalPosition({1, -1, 0});
    auto& early = wheel->AddComponent<EarlyProbe>();
    early.label = "wheel";
    // Leaves the wheel's component disabled, so the tests can see that the setting is copied and
    // that a disabled component still wakes.
    early.SetEnabled(false);
    linker = &body->AddComponent<Linker>();
    linker->object = car;
    linker->probe = carProbe;
    linker->transform = &road->GetTransform();
    // Mixes the car itself, an outside object and a child in one list, so a copy has to decide
    // entry by entry.
    linker->objects = {car, road, wheel};
    // The third value of each record is a reference, one to a part of the car and one to the road.
    // This covers references nested in records in a list.
    carProbe->entries = {{"inside", 1, body}, {"outside", 2, road}};
    carProbe->target = road;
    // Set only after the children and references are in place; the copy has to carry the inactive
    // state over.
    body->SetActive(false);
    // Drops whatever building the car has logged, so that tests can compare the full log with the
    // copies' entries.
    WakeLog().clear();
  }
  // Plain pointers for the tests to reach the objects; the fixture never deletes them.
  SceneObject* road = nullptr;
  SceneObject* car = nullptr;
  SceneObject* body = nullptr;
  SceneObject* wheel = nullptr;
  Probe* carProbe = nullptr;
  Linker* linker = nullptr;
};

TEST_F(InstantiateTest, CopyRemapsInternalReferencesAndKeepsExternalOnes) {
  SceneObject* copy = engine::Instantiate(*car);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, car);
  SceneObject* copyBody = copy->Find("Body");
  SceneObject* copyWheel = copy->Find("Wheel");
  auto* copyProbe = copy->GetComponent<Probe>();
  auto* copyLinker = copyBody->GetComponent<Linker>();
  ASSERT_TRUE(copyBody && copyWheel && copyProbe && copyLinker);

  // The original refers to the car, which is part of what is copied, so the copy refers to the new
  // car instead.
  EXPECT_EQ(copyLinker->object.Get(), copy);
  EXPECT_EQ(copyLinker->probe.Get(), copyProbe);
  // The road is outside the copied tree and has no counterpart, so the reference stays as it was.
  EXPECT_EQ(copyLinker->transform.Get(), &road->GetTransform());
  ASSERT_EQ(copyLinker->objects.size(), 3u);
  EXPECT_EQ(copyLinker->objects[0].Get(), copy);
  EXPECT_EQ(copyLinker->objects[1].Get(), road);
  EXPECT_EQ(copyLinker->objects[2].Get(), copyWheel);
  ASSERT_EQ(copyProbe->entries.size(), 2u);
  EXPECT_EQ(copyProbe->entries[0].target.Get(), copyBody);  // inside a record in a list
  EXPECT_EQ(copyProbe->entries[1].target.Get(), road);
  EXPECT_EQ(copyProbe->target.Get(), road);

  // The original still points at its own objects.
  EXPECT_EQ(linker->object.Get(), car);
  EXPECT_EQ(carProbe->entries[0].target.Get(), body);
}

TEST_F(InstantiateTest, CopyCarriesSettingsAndWakesAtOnce) {
  SceneObject* copy = engine::Instantiate(*car);
  EXPECT_EQ(copy->name, "Car");
  EXPECT_EQ(copy->tag, "Car");
  EXPECT_EQ(copy->layer, 8);
  // Without a parent argument the copy becomes part of the active scene.
  EXPECT_EQ(copy->GetScene(), &engine::Runtime::Get().ActiveScene());
  EXPECT_EQ(copy->GetComponent<Probe>()->label, "car");
  EXPECT_FLOAT_EQ(copy->GetComponent<Probe>()->speed, 4);
  EXPECT_EQ(copy->Find("Wheel")->GetTransform().localPosition(), Vec3(1, -1, 0));
  EXPECT_FALSE(copy->Find("Body")->ActiveSelf());
  auto* early = copy->Find("Wheel")->GetComponent<EarlyProbe>();
  EXPECT_FALSE(early->IsEnabled());
  // Woken before Instantiate returns, the earlier execution order first (disabled components still wake).
  EXPECT_EQ(WakeLog(), (std::vector<std::string>{"Wheel.wheel", "Car.car"}));
  EXPECT_TRUE(copy->GetComponent<Probe>()->IsActiveAndEnabled());
}

TEST_F(InstantiateTest, ComponentCopyReturnsTheMatchingComponent) {
  SceneObject& holder = SceneObject::Create("Holder");
  holder.GetTransform().SetPosition({10, 0, 0});
  // Given a component, Instantiate copies the object that owns it and returns the component's
  // counterpart on the new object, here placed under the holder.
  Linker* copy = engine::Instantiate(*linker, &holder);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, linker);
  EXPECT_EQ(copy->Owner().Parent(), &holder);
  EXPECT_EQ(copy->Owner().name, "Body");
  // Only the body was copied: references to the car stay with the original car.
  EXPECT_EQ(copy->object.Get(), car);
}

TEST_F(InstantiateTest, TemplatesGiveIndependentLiveCopies) {
  auto t = engine::ObjectTemplate::LoadFile("templates/Car.json");
  ASSERT_TRUE(t);
  SceneObject& spawn = SceneObject::Create("Spawn");
  spawn.GetTransform().SetPosition({100, 0, 0});
  SceneObject* a = engine::Instantiate(t, &spawn);
  SceneObject* b = engine::Instantiate(t);
  ASSERT_TRUE(a && b);
  // The template's own placement, taken relative to the parent.
  EXPECT_EQ(a->Parent(), &spawn);
  // The template stands at (1, 2, 0). Under a parent at (100, 0, 0) that gives (101, 2, 0), and
  // without a parent it stays (1, 2, 0).
  EXPECT_EQ(a->GetTransform().position(), Vec3(101, 2, 0));
  EXPECT_EQ(b->GetTransform().position(), Vec3(1, 2, 0));
  // Changing one copy must leave the other copy and the template at speed 3.
  a->GetComponent<Probe>()->speed = 50;
  EXPECT_FLOAT_EQ(b->GetComponent<Probe>()->speed, 3);
  EXPECT_FLOAT_EQ(t->Root().GetComponent<Probe>()->speed, 3);
  EXPECT_EQ(a->Find("Body")->GetComponent<Linker>()->object.Get(), a);
  EXPECT_EQ(b->Find("Body")->GetComponent<Linker>()->object.Get(), b);
  EXPECT_FALSE(t->Root().GetComponent<Probe>()->HasWoken());
  // The first copy has woken completely before the second is made, so the entries come in two full
  // pairs. The template's own objects add none.
  EXPECT_EQ(WakeLog(), (std::vector<std::string>{"Car.car", "Wheel.wheel", "Car.car", "Wheel.wheel"}));
}

TEST_F(InstantiateTest, WorldPlacementUnderATurnedParent) {
  auto t = engine::ObjectTemplate::LoadFile("templates/Car.json");
  SceneObject& parent = SceneObject::Create("Parent");
  parent.GetTransform().SetPosition({5, 5, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
  // The position and rotation passed here are in world space, even though a parent is given.
  SceneObject* copy = engine::Instantiate(t, Vec3(7, 5, 0), engine::Quat::Euler({0, 0, 30}), &parent);
  Vec3 p = copy->GetTransform().position();
  EXPECT_NEAR(p.x, 7, 1e-4);
  EXPECT_NEAR(p.y, 5, 1e-4);
  EXPECT_NEAR(copy->GetTransform().eulerAngles().z, 30, 1e-3);
  // The parent is turned by 90 degrees, so a world angle of 30 needs a local angle of 30 - 90 =
  // -60. DeltaAngle makes the check hold whether the engine reports that as -60 or as 300.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, copy->GetTransform().localEulerAngles().z), -60, 1e-3);
}

TEST_F(InstantiateTest, UnregisteredComponentsAreLeftOutWithALogLine) {
  car->AddComponent<Unlisted>();
  SceneObject* copy = engine::Instantiate(*car);
  // The component is skipped, but the copy is still made and keeps its registered ones.
  EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
  EXPECT_NE(copy->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(log.Contains("Instantiate: Car: the component scene_test::Unlisted is not registered"));
  // An empty template pointer gives nullptr and a log line.
  EXPECT_EQ(engine::Instantiate(std::shared_ptr<engine::ObjectTemplate>()), nullptr);
  EXPECT_TRUE(log.Contains("Instantiate: the template is empty"));
}

}  // namespace
}  // namespace scene_test
