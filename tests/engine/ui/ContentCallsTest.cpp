// Components read from content: calls wired to buttons, sliders and pointer triggers reach methods
// registered by name, with fixed arguments or the event's own value; failures are logged, never fatal.
// Rect transform values from content place the element whatever their order.
#include <nlohmann/json.hpp>

#include "engine/scene/LoadContext.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/MethodRegistry.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace ui_test;

namespace {

// Fills components from JSON text and checks that the calls listed there end up in a recorder of
// method calls. Read looks up each field by name in the type registry and lets it parse its own
// value. When a button, slider or trigger then fires, the listed calls run against the object that
// local id 7 stands for. The recorder's list shows which methods ran, in what order and with what
// argument, while the captured log shows why the others did not.
class Garage : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Open() { calls.push_back("Open"); }
  void Pedal(int dir) { calls.push_back("Pedal " + std::to_string(dir)); }
  void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
};

}  // namespace

// Content finds these methods by class and method name; a name without a registration is refused
// when the call is made, as Fly is below.
DD_REGISTER_METHOD(Garage, Open)
DD_REGISTER_METHOD(Garage, Pedal)
DD_REGISTER_METHOD(Garage, Volume)
DD_REGISTER_METHOD(Garage, Say)

namespace {

class ContentCallsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = &MakeCanvas();
    garageObject = &SceneObject::Create("Garage");
    garage = &garageObject->AddComponent<Garage>();
  }
  // Reads the fields of a component as a content file gives them; local id 7 is the garage.
  bool Read(Component& c, const char* fields) {
    LoadContext ctx("test.json");
    ctx.DeclareId(7, *garageObject);
    // typeid on a reference to a polymorphic object gives the type it really has, so a Button
    // passed as Component& finds Button's fields.
    const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(c)));
    if (!info) return false;
    nlohmann::json j = nlohmann::json::parse(fields);
    // nlohmann::json keeps object keys sorted, so the fields are read alphabetically, maxValue and
    // minValue before value, whatever order the text has them in.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const FieldInfo* f = info->FindField(it.key());
      if (!f) {
        ADD_FAILURE() << "no field " << it.key() << " in " << info->name;
        return false;
      }
      // A field that fails ends the loop without returning, so Finish still runs and its message
      // reaches error, which the asserts print.
      if (!f->read(&c, it.value(), ctx)) break;
    }
    bool ok = ctx.Finish();
    if (!ok) error = ctx.Error();
    return ok;
  }
  Canvas* canvas = nullptr;
  SceneObject* garageObject = nullptr;
  Garage* garage = nullptr;
  // Written only when Finish fails; a later success leaves the old text in place.
  std::string error;
};

}  // namespace

TEST_F(ContentCallsTest, AButtonsWiredCallsRunFirstWithTheirArguments) {
  auto& rt = Box("Door", canvas->Owner(), {0, 0}, {100, 100});
  auto& button = rt.Owner().AddComponent<Button>();
  ASSERT_TRUE(Read(button, R"({"interactable": true, "onClick": [
      {"target": {"id": 7}, "component": "Garage", "method": "Open"},
      {"target": {"id": 7}, "component": "Garage", "method": "Pedal", "argument": -1},
      {"target": {"id": 7}, "component": "Garage", "method": "Say", "argument": "beep"},
      {"target": {"id": 7}, "component": "SceneObject", "method": "SetActive", "argument": true}]})"))
      << error;
  button.onClick.AddListener([&] { garage->calls.push_back("code"); });
  TouchDown({320, 180});
  TouchUp({320, 180});
  Frames(2);  // a finger that lifts in the frame it pressed is seen lifting one frame later
  // SetActive(true) on an active object changes nothing this list could show, so four wired calls
  // leave three entries ahead of the listener's.
  EXPECT_EQ(garage->calls, (std::vector<std::string>{"Open", "Pedal -1", "Say beep", "code"}));
  // Removing the listeners added by code keeps the wired calls.
  button.onClick.RemoveAllListeners();
  garage->calls.clear();
  button.Press();
  EXPECT_EQ(garage->calls, (std::vector<std::string>{"Open", "Pedal -1", "Say beep"}));
}

TEST_F(ContentCallsTest, CallsThatCannotBeMadeAreLoggedAndTheRestGoOn) {
  auto& rt = Box("Door", canvas->Owner(), {0, 0}, {100, 100});
  auto& button = rt.Owner().AddComponent<Button>();
  auto& other = SceneObject::Create("Shed");
  // Unknown methods and unfit arguments do not fail the reading; they come to light when the call
  // is made.
  ASSERT_TRUE(Read(button, R"({"onClick": [
      {"target": {"id": 7}, "component": "Garage", "method": "Fly"},
      {"target": {"id": 7}, "component": "Garage", "method": "Pedal", "argument": "fast"},
      {"target": {"id": 7}, "component": "Garage", "method": "Pedal"},
      {"target": {"id": 7}, "component": "Garage", "method": "Open"}]})"))
      << error;
  // A fifth call, with a registered method but a target that has no Garage component.
  button.onClick.persistentCalls.push_back({Ref<SceneObject>(other), "Garage", "Open", {}});
  button.Press();
  EXPECT_EQ(garage->calls, (std::vector<std::string>{"Open"}));
  EXPECT_TRUE(log.Contains("Canvas1/Door: cannot call Garage.Fly: no method Garage.Fly is registered"));
  EXPECT_TRUE(log.Contains("cannot call Garage.Pedal: the argument must be a number"));
  // Once for the text "fast" and once for the call that gives no argument.
  EXPECT_EQ(log.Count("cannot call Garage.Pedal: the argument must be a number"), 2u);
  EXPECT_TRUE(log.Contains("cannot call Garage.Open: \"Shed\" has no Garage"));
  DestroyImmediate(garageObject);
  log.Clear();
  button.Press();
  // Four of the five calls: the one aimed at Shed still has its target and fails for its own
  // reason.
  EXPECT_EQ(log.Count("the target is gone"), 4u);
}

TEST_F(ContentCallsTest, ASlidersWiredCallTakesTheNewValueAndTriggersCallOnPointerEvents) {
  auto& rt = Box("Volume", canvas->Owner(), {0, 0}, {200, 20});
  auto& slider = rt.Owner().AddComponent<Slider>();
  ASSERT_TRUE(Read(slider, R"({"value": 8, "minValue": 0, "maxValue": 10,
      "onValueChanged": [{"target": {"id": 7}, "component": "Garage", "method": "Volume"}]})"))
      << error;
  Frames(1);
  EXPECT_EQ(slider.value(), 8);  // read in any order
  slider.SetValue(20);
  // 20 is clamped to the maximum of 10, and the call, having no argument of its own, gets that
  // value. The single entry also shows that reading 8 from content called nothing.
  EXPECT_EQ(garage->calls, (std::vector<std::string>{"Volume 10.000000"}));

  garage->calls.clear();
  auto& pedal = Box("Gas", canvas->Owner(), {-200, 0}, {80, 80});
  auto& trigger = pedal.Owner().AddComponent<EventTrigger>();
  ASSERT_TRUE(Read(trigger, R"({"triggers": [
      {"eventID": "PointerDown", "callback": [{"target": {"id": 7}, "component": "Garage", "method": "Pedal", "argument": 1}]},
      {"eventID": "PointerUp", "callback": [{"target": {"id": 7}, "component": "Garage", "method": "Pedal", "argument": 0}]}]})"))
      << error;
  // The pedal's centre on screen: 320 - 200 = 120.
  TouchDown({120, 180});
  Frames(1);
  TouchUp({120, 180});
  Frames(1);
  EXPECT_EQ(garage->calls, (std::vector<std::string>{"Pedal 1", "Pedal 0"}));
  EXPECT_FALSE(Read(trigger, R"({"triggers": [{"eventID": "Wiggle"}]})"));
  EXPECT_NE(error.find("eventID\": no value \"Wiggle\""), std::string::npos) << error;
}

TEST_F(ContentCallsTest, RectTransformValuesFromContentPlaceTheElement) {
  auto& o = SceneObject::Create("Panel", &canvas->Owner());
  auto& rt = RectTransform::Ensure(o);
  // Offsets (10, 20) and (-30, -40) of a stretched panel, as anchored position and size difference.
  ASSERT_TRUE(Read(rt, R"({"sizeDelta": [-40, -60], "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.25, 0.5],
      "anchoredPosition": [0, -10]})"))
      << error;
  // The low edges are the anchored position less pivot times size difference: 0 + 0.25 * 40 = 10
  // and -10 + 0.5 * 60 = 20. The size is the canvas plus the difference: 640 - 40 and 360 - 60.
  ExpectRect(rt, {10, 20, 600, 300});
  EXPECT_NE(TypeRegistry::Instance().Find("Image"), nullptr);
  // The class is UIImage, but content knows it as Image.
  EXPECT_EQ(TypeRegistry::Instance().Find<UIImage>()->name, "Image");
}
