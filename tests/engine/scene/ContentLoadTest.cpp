/*
 * Loads templates, scenes and data assets through the engine's own loaders and checks the object
 * graph that comes out: references, overrides, wake order and asset lookups. The input is either a
 * file under the fixture's content root or JSON text that a test puts in the scratch folder with
 * Write. The fixture's SetUp has to run first, because it sets that root and names the layers. A
 * failed load is judged by its empty result together with the lines caught in the log.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFixture.h"

namespace scene_test {
namespace {

using engine::SceneObject;

class ContentLoad : public ContentTest {};

// Looks at the scene's root objects only and gives nullptr when none has the name. Children such
// as Wheel or Helper have to be reached through Find on their root.
SceneObject* Root(const std::string& name) {
  for (SceneObject* o : engine::Runtime::Get().ActiveScene().GetRootObjects())
    if (o->name == name) return o;
  return nullptr;
}

TEST_F(ContentLoad, TemplateReferencesPointInsideTheTemplate) {
  auto car = engine::ObjectTemplate::LoadFile("templates/Car.json");
  ASSERT_TRUE(car);
  SceneObject& root = car->Root();
  EXPECT_TRUE(root.IsPrototype());
  EXPECT_EQ(root.tag, "Car");
  // Compared through the layer table and not with a fixed number, so the check depends on the
  // project settings that SetUp loaded.
  EXPECT_EQ(root.layer, engine::Layers::NameToLayer("Car"));
  EXPECT_EQ(root.GetTransform().localPosition(), engine::Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(root.GetTransform().localEulerAngles().z, 15);
  EXPECT_EQ(root.GetTransform().localScale(), engine::Vec3(2, 2, 2));

  // The linker sits on the child Body but refers up to the root and across to Wheel. Its ids can
  // therefore only be resolved against the whole template, not just against what lies below the
  // component.
  auto* linker = root.Find("Body")->GetComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  EXPECT_EQ(linker->object.Get(), &root);
  EXPECT_EQ(linker->probe.Get(), root.GetComponent<Probe>());
  EXPECT_EQ(linker->transform.Get(), &root.Find("Wheel")->GetTransform());  // an object id for a component field
  ASSERT_EQ(linker->objects.size(), 2u);
  EXPECT_EQ(linker->objects[1].Get(), root.Find("Wheel"));
  EXPECT_FALSE(root.GetComponent<Probe>()->HasWoken());  // prototypes never wake
  EXPECT_TRUE(WakeLog().empty());
}

TEST_F(ContentLoad, SceneReferencesOverridesAndInstances) {
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Garage"));
  // Success alone is not enough: a load that returns true must also have logged no content error.
  EXPECT_EQ(ContentErrors(), 0u);
  SceneObject* manager = Root("Manager");
  SceneObject* lamp = Root("Lamp");
  SceneObject* car = Root("RedCar");
  SceneObject* boss = Root("Boss");
  // Stops the test here if a root is missing, since manager, lamp and car are dereferenced below.
  ASSERT_TRUE(manager && lamp && car && boss);

  auto* wiring = Root("Wiring")->GetComponent<Linker>();
  EXPECT_EQ(wiring->object.Get(), boss);                      // forward reference
  EXPECT_EQ(wiring->probe.Get(), lamp->GetComponent<Probe>());  // component id
  EXPECT_EQ(wiring->transform.Get(), &car->Find("Wheel")->GetTransform());  // into a template instance
  ASSERT_EQ(wiring->objects.size(), 3u);
  EXPECT_EQ(wiring->objects[0].Get(), manager);
  EXPECT_EQ(wiring->objects[1].Get(), manager->Find("Helper"));
  // An entry without a reference keeps its place in the list as an unset one, so the size stays 3
  // and the other indices do not shift.
  EXPECT_FALSE(wiring->objects[2].IsSet());

  // The instance: a live copy with its own internal references, the scene's placement and overrides.
  EXPECT_FALSE(car->IsPrototype());
  EXPECT_EQ(car->tag, "Car");
  EXPECT_EQ(car->GetTransform().localPosition(), engine::Vec3(5, 0, 0));
  // The scene sets speed to 9 where the template has 3. The label is not overridden, so the
  // template's "car" comes through.
  EXPECT_FLOAT_EQ(car->GetComponent<Probe>()->speed, 9);
  EXPECT_EQ(car->GetComponent<Probe>()->label, "car");
  auto* wheel = car->Find("Wheel")->GetComponent<Probe>();
  EXPECT_EQ(wheel->label, "front wheel");
  // A field deep inside the instance can point out to an object that belongs to the scene.
  EXPECT_EQ(wheel->target.Get(), manager);
  EXPECT_FALSE(car->Find("Body")->ActiveSelf());
  auto* body = car->Find("Body")->GetComponent<Linker>();
  // Body refers to this instance's root and not to the template's, so the template's internal
  // references are redirected for the copy.
  EXPECT_EQ(body->object.Get(), car);
  EXPECT_EQ(body->probe.Get(), car->GetComponent<Probe>());

  // The template on disk is untouched by the overrides.
  auto original = engine::ObjectTemplate::LoadFile("templates/Car.json");
  EXPECT_FLOAT_EQ(original->Root().GetComponent<Probe>()->speed, 3);

  EXPECT_FALSE(lamp->ActiveSelf());
  EXPECT_FALSE(lamp->GetComponent<Probe>()->IsEnabled());
}

TEST_F(ContentLoad, WakeOrderFollowsTheFileWithExecutionOrderFirst) {
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Garage"));
  // Boss is last in the file but its class comes first; the inactive lamp and body do not wake.
  EXPECT_EQ(WakeLog(), (std::vector<std::string>{"Boss.boss", "Manager.manager", "Helper.helper", "RedCar.car",
                                                 "Wheel.front wheel"}));
  // The root list keeps the order of the file, with Boss last, even though Boss wakes first.
  // Execution order changes only the waking, not the place in the scene.
  std::vector<std::string> roots;
  for (SceneObject* o : engine::Runtime::Get().ActiveScene().GetRootObjects()) roots.push_back(o->name);
  EXPECT_EQ(roots, (std::vector<std::string>{"Manager", "Lamp", "Wiring", "RedCar", "Boss"}));
}

TEST_F(ContentLoad, AssetFieldsResolveByAddressOrGuid) {
  FakeResolver resolver;
  auto star = std::make_shared<Sticker>();
  auto decal = std::make_shared<Decal>();
  // One sticker is listed under both an address and a guid, so either key must lead to the same
  // pointer. The decal is an entry that this template never asks for.
  resolver.assets = {{"stickers/star", star}, {"0123abcd", star}, {"decals/mud", decal}};
  std::string path = Write("asset.json", R"({"kind": "template", "root": {"components": [
      {"type": "Probe", "fields": {"sticker": "stickers/star"}},
      {"type": "Probe", "fields": {"sticker": {"guid": "0123abcd"}}},
      {"type": "Probe", "fields": {"sticker": {"address": "stickers/star"}, "spawn": "templates/Car.json"}},
      {"type": "Probe", "fields": {"sticker": null}}]}})");
  auto t = engine::ObjectTemplate::LoadFile(path);
  ASSERT_TRUE(t) << log.Lines().back();
  auto probes = t->Root().GetComponents<Probe>();
  ASSERT_EQ(probes.size(), 4u);
  EXPECT_EQ(probes[0]->sticker, star);
  EXPECT_EQ(probes[1]->sticker, star);
  EXPECT_EQ(probes[2]->sticker, star);
  EXPECT_EQ(probes[3]->sticker, nullptr);
  // A template file that no catalogue lists is read from the content root.
  ASSERT_TRUE(probes[2]->spawn);
  EXPECT_EQ(probes[2]->spawn->Root().name, "Car");
  // One resolver call per key and load.
  EXPECT_EQ(resolver.calls, 3);
}

TEST_F(ContentLoad, DataAssetsLoadByRegisteredType) {
  FakeResolver resolver;
  auto star = std::make_shared<Sticker>();
  resolver.assets["stickers/star"] = star;
  auto car = engine::DataAsset::LoadFileAs<TestCarData>("data/FastCar.json");
  ASSERT_TRUE(car);
  EXPECT_EQ(car->name, "FastCar");
  EXPECT_FLOAT_EQ(car->topSpeed, 12.5f);
  EXPECT_EQ(car->badge, star);
  ASSERT_EQ(car->details.size(), 2u);
  EXPECT_EQ(car->details[1].label, "seats");
  EXPECT_EQ(car->details[1].count, 2);
  // The type name in the file leads to the registered type, and the loaded asset reports that same
  // entry.
  EXPECT_EQ(car->Type(), engine::TypeRegistry::Instance().Find("TestCarData"));

  // Data assets have no objects to refer to.
  std::string path = Write("holder.json", R"({"kind": "data", "type": "TestCarData", "name": "Slow",
      "fields": {"details": [{"target": 3}]}})");
  // The target 3 would be read as a local id in a scene or template. Here it sits in a record
  // inside a list, and the whole load still fails.
  EXPECT_FALSE(engine::DataAsset::LoadFile(path));
  EXPECT_TRUE(log.Contains("a data asset cannot refer to scene objects"));
}

TEST_F(ContentLoad, PropertySettersRunAfterReferencesResolve) {
  std::string path = Write("setter.json", R"({"kind": "template", "root": {"id": 1, "components": [
      {"type": "Probe", "fields": {"volume": 0.5, "target": 1}}]}})");
  // The root has id 1, so the probe's target is its own object. The file lists volume before
  // target, so a setter that ran in file order would find the target still unset.
  auto t = engine::ObjectTemplate::LoadFile(path);
  ASSERT_TRUE(t);
  auto* probe = t->Root().GetComponent<Probe>();
  EXPECT_FLOAT_EQ(probe->Volume(), 0.5f);
  // The setter must run exactly once; a second call, for instance one before and one after the
  // references resolve, would make this 2.
  EXPECT_EQ(probe->volumeSets, 1);
  EXPECT_TRUE(probe->targetSetWhenVolumeSet);
}

TEST_F(ContentLoad, TemplateThatContainsItselfFails) {
  // The file is written twice because its text has to contain its own absolute path. The first
  // call only yields that path, and the second puts it in as the template of a child.
  std::string path = Write("loop.json", "");
  Write("loop.json", R"({"kind": "template", "root": {"children": [{"template": ")" + path + R"("}]}})");
  EXPECT_FALSE(engine::ObjectTemplate::LoadFile(path));
  // The loop is reported once, not once for each level of nesting.
  EXPECT_EQ(ContentErrors(), 1u);
  EXPECT_TRUE(log.Contains("contains itself"));
}

}  // namespace
}  // namespace scene_test
