// Components, records, assets and a resolver used only by the scene module's tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/AssetResolver.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"

namespace scene_test {

// The gaps make a value differ from its position: HAPPY is second in the list but has the value 3.
enum class Mood { CALM = 0, HAPPY = 3, Grumpy = 7 };

// Both are empty and differ by type alone. A Sticker fits Probe::sticker and TestCarData::badge; a
// Decal does not.
class Sticker : public engine::Asset {};
class Decal : public engine::Asset {};

// Wake hooks of probes append "<object>.<label>" here.
std::vector<std::string>& WakeLog();

// A record rather than a component: it is held by value in lists, with a scene reference nested
// inside.
struct Entry {
  DD_TYPE(Entry)
 public:
  std::string label;
  int count = 0;
  engine::Ref<engine::SceneObject> target;
};

// Carries fields of many kinds side by side, so one component can exercise number widths, vectors,
// lists, raw JSON, assets and references. The live count rises in the constructor and falls in the
// destructor, which makes leaked or surplus instances visible.
class Probe : public engine::Behaviour {
  DD_TYPE(Probe)
 public:
  Probe() { ++Alive(); }
  ~Probe() override { --Alive(); }
  static int& Alive();
  // The label is read when the hook runs; one assigned later does not appear in the log.
  void OnWake() override { WakeLog().push_back(Owner().name + "." + label); }

  std::string label;
  int8_t small = 0;
  uint32_t big = 0;
  float speed = 0;
  double precise = 0;
  bool on = false;
  Mood mood = Mood::CALM;
  engine::Vec2 v2;
  engine::Vec3 v3;
  engine::Vec4 v4;
  engine::Color color;
  engine::Rect rect;
  engine::LayerMask mask;
  std::vector<int> numbers;
  std::vector<bool> flags;
  std::vector<Entry> entries;
  nlohmann::json payload;
  std::shared_ptr<Sticker> sticker;
  std::shared_ptr<engine::ObjectTemplate> spawn;

  float Volume() const { return _volume; }
  void SetVolume(float v);
  // Counts setter calls. The initial volume of 1 is set directly and leaves this at 0.
  int volumeSets = 0;
  bool targetSetWhenVolumeSet = false;  // the setter saw the resolved reference below
  engine::Ref<engine::SceneObject> target;

 private:
  float _volume = 1;
};

// Wakes before every other probe in its scene.
class EarlyProbe : public Probe {
  DD_TYPE(EarlyProbe)
 public:
  int ExecutionOrder() const override { return -100; }
};

// Holds references to an object, a component and a transform, plus a list of them, so that each
// form of link can be followed.
class Linker : public engine::Behaviour {
  DD_TYPE(Linker)
 public:
  engine::Ref<engine::SceneObject> object;
  engine::Ref<Probe> probe;
  engine::Ref<engine::Transform> transform;
  std::vector<engine::Ref<engine::SceneObject>> objects;
};

// Not registered: copies leave it out.
class Unlisted : public engine::Component {};

class TestCarData : public engine::DataAsset {
  DD_TYPE(TestCarData)
 public:
  float topSpeed = 0;
  std::shared_ptr<Sticker> badge;
  std::vector<Entry> details;
};

// Resolves keys from a table; counts calls.
class FakeResolver : public engine::AssetResolver {
 public:
  // Constructing the resolver installs it as the current one. The destructor sets null rather than
  // the previous resolver, so lifetimes of two of them must not overlap.
  FakeResolver() { engine::AssetResolver::SetCurrent(this); }
  ~FakeResolver() override { engine::AssetResolver::SetCurrent(nullptr); }
  std::shared_ptr<engine::Asset> Resolve(const std::string& key, std::type_index, std::string& error) override;
  // Shares ownership of the assets, so repeated lookups of a key hand out the same instance.
  std::map<std::string, std::shared_ptr<engine::Asset>> assets;
  int calls = 0;
};

}  // namespace scene_test
