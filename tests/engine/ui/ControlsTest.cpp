// Buttons, sliders and scrolling lists under the pointer: clicks only while usable, the looks of the
// states (a tint, or animator triggers), slider clamping and dragging, and a list that glides on
// after a flick and springs back from its ends.
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace ui_test;

namespace {

class ControlsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = &MakeCanvas();  // 1:1 over the 640x360 screen, centre (320, 180)
  }
  void Tap(Vec2 at) {
    TouchDown(at);
    Frames(1);
    TouchUp(at);
    Frames(1);
  }
  Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(ControlsTest, AButtonClicksOnlyWhileItAndItsGroupsAreInteractable) {
  auto& rt = Box("Play", canvas->Owner(), {0, 0}, {100, 60});
  auto& button = rt.Owner().AddComponent<Button>();
  int clicks = 0, others = 0;
  button.onClick.AddListener([&] { ++clicks; });
  int token = button.onClick.AddListener([&] { ++others; });
  Tap({320, 180});
  EXPECT_EQ(clicks, 1);
  button.interactable = false;
  Tap({320, 180});
  EXPECT_EQ(clicks, 1);
  button.interactable = true;
  auto& group = canvas->Owner().AddComponent<CanvasGroup>();
  group.interactable = false;
  Tap({320, 180});
  EXPECT_EQ(clicks, 1);
  group.interactable = true;
  button.onClick.RemoveListener(token);
  Tap({320, 180});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(others, 1);
  button.onClick.RemoveAllListeners();
  Tap({320, 180});
  EXPECT_EQ(clicks, 2);
  // A disabled button takes no click; its object still stops the pointer.
  button.onClick.AddListener([&] { ++clicks; });
  button.SetEnabled(false);
  Tap({320, 180});
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, TheTintFollowsTheStates) {
  auto& rt = Box("Key", canvas->Owner(), {0, 0}, {100, 60});
  auto& button = rt.Owner().AddComponent<Button>();
  button.colors.fadeDuration = 0;
  auto* image = rt.Owner().GetComponent<UIImage>();
  EXPECT_EQ(image->tint(), button.colors.normalColor);
  TouchDown({320, 180});
  Frames(1);
  EXPECT_EQ(image->tint(), button.colors.pressedColor);
  TouchUp({320, 180});
  Frames(1);
  EXPECT_EQ(image->tint(), button.colors.selectedColor);  // selected by the press
  Tap({10, 10});                                          // pressing elsewhere clears the selection
  EXPECT_EQ(image->tint(), button.colors.normalColor);
  button.interactable = false;
  Frames(1);
  EXPECT_EQ(image->tint(), button.colors.disabledColor);
  // With a fade, the tint moves there over real time.
  button.colors.fadeDuration = 0.5f;
  button.interactable = true;
  Frames(15);
  Color half = image->tint();
  EXPECT_GT(half.a, button.colors.disabledColor.a);
  EXPECT_LT(half.a, 1);
  Frames(20);
  EXPECT_EQ(image->tint(), button.colors.normalColor);
}

TEST_F(ControlsTest, WithAnAnimatorTheStatesSetItsTriggers) {
  auto data = AnimationData::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "Normal"}, {"name": "Pressed"}],
      "defaultState": "Normal",
      "states": [{"name": "Normal"}, {"name": "Pressed"}],
      "transitions": [{"to": "Normal", "conditions": [{"parameter": "Normal"}], "canTransitionToSelf": false},
                      {"to": "Pressed", "conditions": [{"parameter": "Pressed"}], "canTransitionToSelf": false}]})"),
                                      "button.json");
  ASSERT_TRUE(data);
  auto& rt = Box("Swatch", canvas->Owner(), {0, 0}, {100, 60});
  auto& animator = rt.Owner().AddComponent<Animator>();
  animator.data = data;
  auto& button = rt.Owner().AddComponent<Button>();
  button.transition = Control::Transition::Animation;
  int clicks = 0;
  button.onClick.AddListener([&] {
    ++clicks;
    animator.SetTrigger("Pressed");  // as a palette button marks itself chosen
  });
  TouchDown({320, 180});
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Pressed"));
  TouchUp({320, 180});
  Frames(2);
  EXPECT_EQ(clicks, 1);
  // Released and selected: the animator has no "Selected" or "Highlighted" trigger, so it stays pressed.
  EXPECT_TRUE(animator.IsInState("Pressed"));
  EXPECT_FALSE(log.Contains("no parameter"));
  Tap({10, 10});
  EXPECT_TRUE(animator.IsInState("Normal"));
  EXPECT_FALSE(animator.GetBool("Pressed"));
}

TEST_F(ControlsTest, ADragThatScrollsAListTakesThePressFromTheButtonUnderIt) {
  // A view from x 220 to 420 on screen; content anchored at its left edge.
  auto& view = Box("View", canvas->Owner(), {0, 0}, {200, 100});
  auto& scroll = view.Owner().AddComponent<ScrollRect>();
  auto& content = MakeRect("Content", view.Owner(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {600, 100}, false);
  scroll.content = Ref<RectTransform>(content);
  scroll.vertical = false;
  auto& item = MakeRect("Item", content.Owner(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {80, 80});
  auto& button = item.Owner().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Vec2 on{260, 180};
  Tap(on);
  EXPECT_EQ(clicks, 1);
  TouchDown(on);
  Frames(1);
  EXPECT_EQ(button.CurrentState(), Control::State::Pressed);
  TouchMove(on - Vec2{30, 0});
  Frames(1);
  EXPECT_TRUE(scroll.IsDragging());
  EXPECT_NE(button.CurrentState(), Control::State::Pressed);  // the press went up when the drag began
  // The content follows the finger from where it went down.
  EXPECT_NEAR(content.anchoredPosition().x, -30, 1e-3f);
  TouchUp(on - Vec2{30, 0});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(scroll.IsDragging());
}

TEST_F(ControlsTest, AFlickGlidesOnSlowsDownAndSpringsBackFromTheEnd) {
  auto& view = Box("View", canvas->Owner(), {0, 0}, {200, 100});
  auto& scroll = view.Owner().AddComponent<ScrollRect>();
  scroll.vertical = false;
  // 1000 wide in a 200 wide view: it scrolls from x 0 to -800.
  auto& content = MakeRect("Content", view.Owner(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {1000, 100}, false);
  scroll.content = Ref<RectTransform>(content);
  // Ten frames at 30 pixels each: 1800 pixels a second to the left.
  Vec2 p{400, 180};
  TouchDown(p);
  Frames(1);
  for (int i = 0; i < 10; ++i) {
    p.x -= 30;
    TouchMove(p);
    Frames(1);
  }
  float atRelease = content.anchoredPosition().x;
  EXPECT_NEAR(atRelease, -300, 1e-3f);
  TouchUp(p);
  Frames(1);
  float v0 = -scroll.velocity().x;
  EXPECT_GT(v0, 1200);
  EXPECT_LT(v0, 1800);
  Frames(30);
  float v1 = -scroll.velocity().x;
  // Half a second keeps the square root of the deceleration rate of the speed.
  EXPECT_NEAR(v1 / v0, std::sqrt(0.135f), 0.03f);
  EXPECT_LT(content.anchoredPosition().x, atRelease - 300);
  // It runs past the end and springs back to it.
  float furthest = 0;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    furthest = std::min(furthest, content.anchoredPosition().x);
  }
  EXPECT_LT(furthest, -810);
  EXPECT_EQ(scroll.velocity(), (Vec2{0, 0}));
  EXPECT_NEAR(content.anchoredPosition().x, -800, 0.5f);
  EXPECT_NEAR(scroll.normalizedPosition().x, 1, 1e-3f);
  // Clamped lists stop at the end.
  scroll.movementType = ScrollRect::MovementType::Clamped;
  scroll.SetNormalizedPosition({0, 0});
  EXPECT_NEAR(content.anchoredPosition().x, 0, 1e-3f);
  scroll.SetVelocity({-5000, 0});
  float clampedFurthest = 0;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    clampedFurthest = std::min(clampedFurthest, content.anchoredPosition().x);
  }
  EXPECT_NEAR(clampedFurthest, -800, 1e-3f);
  EXPECT_NEAR(content.anchoredPosition().x, -800, 1e-3f);
}

TEST_F(ControlsTest, ASliderClampsItsValueAndShowsItWithItsFill) {
  auto& rt = Box("Progress", canvas->Owner(), {0, 0}, {200, 20});
  auto& area = MakeRect("Fill Area", rt.Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, false);
  auto& fill = MakeRect("Fill", area.Owner(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {});
  auto& slider = rt.Owner().AddComponent<Slider>();
  slider.fillRect = Ref<RectTransform>(fill);
  std::vector<float> changes;
  slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  struct Case {
    float set, expected;
  };
  slider.SetMinValue(0);
  slider.SetMaxValue(10);
  for (Case c : {Case{4, 4}, Case{-3, 0}, Case{12.5f, 10}, Case{std::nanf(""), 0}, Case{7.25f, 7.25f}}) {
    slider.SetValue(c.set);
    EXPECT_EQ(slider.value(), c.expected);
  }
  EXPECT_EQ(changes, (std::vector<float>{4, 0, 10, 0, 7.25f}));  // only changes are told
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.725f);
  ExpectRect(fill, {220, 170, 145, 20});
  slider.SetWholeNumbers(true);
  EXPECT_EQ(slider.value(), 7);
  slider.SetMaxValue(5);
  EXPECT_EQ(slider.value(), 5);
  EXPECT_EQ(slider.normalizedValue(), 1);
  slider.SetValueWithoutNotify(2);
  EXPECT_EQ(changes.back(), 5);
  // Pressing along the slider sets the value where the finger is, dragging follows it.
  slider.SetWholeNumbers(false);
  TouchDown({220 + 50, 180});
  Frames(1);
  EXPECT_FLOAT_EQ(slider.value(), 1.25f);
  TouchMove({220 + 300, 180});  // past the end
  Frames(1);
  EXPECT_FLOAT_EQ(slider.value(), 5);
  TouchUp({220 + 300, 180});
  Frames(1);
  slider.direction = Slider::Direction::RightToLeft;
  slider.SetNormalizedValue(0.25f);
  EXPECT_FLOAT_EQ(fill.anchorMin().x, 0.75f);
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 1);
}
