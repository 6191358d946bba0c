/*
 * Registers the scene tests' types with the engine and defines their few out-of-line members.
 * Describe functions tie text names to member pointers, which lets engine code reach the fields by
 * name. Counters and the wake log live in function statics shared by the whole test process, and
 * the resolver answers from a table that a test fills.
 */
#include "tests/engine/scene/SceneTestTypes.h"

namespace scene_test {

// Built on first use, so it is ready however early a probe wakes. Entries stay until someone
// clears them.
std::vector<std::string>& WakeLog() {
  static std::vector<std::string> log;
  return log;
}

int& Probe::Alive() {
  static int alive = 0;
  return alive;
}

void Probe::SetVolume(float v) {
  _volume = v;
  ++volumeSets;
  // Notes whether the reference was already resolved at the moment the setter ran.
  targetSetWhenVolumeSet = target.IsSet();
}

// Text names keep the exact case given here, two in capitals and one mixed.
DD_REGISTER_ENUM(Mood, {"CALM", Mood::CALM}, {"HAPPY", Mood::HAPPY}, {"Grumpy", Mood::Grumpy})

DD_REGISTER_RECORD(Entry)
void Entry::Describe(engine::TypeBuilder<Entry>& t) {
  t.Field("label", &Entry::label).Field("count", &Entry::count).Field("target", &Entry::target);
}

DD_REGISTER_COMPONENT(Probe)
void Probe::Describe(engine::TypeBuilder<Probe>& t) {
  // The volume goes through its setter, unlike the plain fields. The target is listed after it, so
  // a setter that finds the target set shows that references do not simply follow this order.
  t.Field("label", &Probe::label)
      .Field("small", &Probe::small)
      .Field("big", &Probe::big)
      .Field("speed", &Probe::speed)
      .Field("precise", &Probe::precise)
      .Field("on", &Probe::on)
      .Field("mood", &Probe::mood)
      .Field("v2", &Probe::v2)
      .Field("v3", &Probe::v3)
      .Field("v4", &Probe::v4)
      .Field("color", &Probe::color)
      .Field("rect", &Probe::rect)
      .Field("mask", &Probe::mask)
      .Field("numbers", &Probe::numbers)
      .Field("flags", &Probe::flags)
      .Field("entries", &Probe::entries)
      .Field("payload", &Probe::payload)
      .Field("sticker", &Probe::sticker)
      .Field("spawn", &Probe::spawn)
      .Property("volume", &Probe::Volume, &Probe::SetVolume)
      .Field("target", &Probe::target);
}

DD_REGISTER_COMPONENT(EarlyProbe)
void EarlyProbe::Describe(engine::TypeBuilder<EarlyProbe>& t) { t.Base<Probe>(); }

DD_REGISTER_COMPONENT(Linker)
void Linker::Describe(engine::TypeBuilder<Linker>& t) {
  t.Field("object", &Linker::object)
      .Field("probe", &Linker::probe)
      .Field("transform", &Linker::transform)
      .Field("objects", &Linker::objects);
}

DD_REGISTER_DATA_ASSET(TestCarData)
void TestCarData::Describe(engine::TypeBuilder<TestCarData>& t) {
  t.Field("topSpeed", &TestCarData::topSpeed).Field("badge", &TestCarData::badge).Field("details", &TestCarData::details);
}

std::shared_ptr<engine::Asset> FakeResolver::Resolve(const std::string& key, std::type_index, std::string& error) {
  // Counted before the lookup, so misses count too. The requested type is ignored, and a key may
  // yield an asset of another type.
  ++calls;
  auto it = assets.find(key);
  if (it == assets.end()) {
    error = "not in the catalogue";
    return nullptr;
  }
  return it->second;
}

}  // namespace scene_test
