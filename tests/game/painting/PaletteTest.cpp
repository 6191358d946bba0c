// The colouring palette: what each kind of button does to the brush, the chosen look, and the mixed
// colour that drifts through its list while a finger drags.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/painting/Brush.h"
#include "game/painting/ColorSelectionScreen.h"
#include "game/painting/Selectable.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using game::SelectableType;

constexpr Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, WHITE{1, 1, 1, 1};

std::shared_ptr<engine::AnimationData> ButtonLooks() {
  static const char* text = R"({
    "parameters": [{"name": "Normal", "type": "Trigger"}, {"name": "Pressed", "type": "Trigger"}],
    "defaultState": "Normal",
    "states": [{"name": "Normal", "length": 1, "loop": true}, {"name": "Pressed", "length": 1, "loop": true}],
    "transitions": [{"from": "Any", "to": "Pressed", "conditions": [{"parameter": "Pressed"}], "canTransitionToSelf": false},
                    {"from": "Any", "to": "Normal", "conditions": [{"parameter": "Normal"}], "canTransitionToSelf": false}]})";
  return engine::AnimationData::FromJson(nlohmann::json::parse(text), "button looks");
}

class PaletteTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Made before the first frame: the pointer events would otherwise make it in the middle of one.
    runtime->System<engine::UISystem>();
    engine::Input::Reset();
    game::Selectable::OnClick_Selectable.Clear();
    brush = std::make_shared<game::Brush>();
    brush->SetBrushColor(WHITE);
  }
  void TearDown() override {
    game::Selectable::OnClick_Selectable.Clear();
    engine::Input::Reset();
    EngineTest::TearDown();
  }

  // A palette with a mixed colour, an eraser, red and green buttons, red chosen at the start.
  game::ColorSelectionScreen& MakePalette(std::vector<Color> mixed = {RED, GREEN, BLUE}) {
    engine::SceneObject& root = engine::SceneObject::Create("Palette");
    root.SetActive(false);
    screen = &root.AddComponent<game::ColorSelectionScreen>();
    mixedButton = &AddButton(root, "Mixed", SelectableType::MixedColor, WHITE);
    eraserButton = &AddButton(root, "Eraser", SelectableType::Eraser, WHITE);
    redButton = &AddButton(root, "Red", SelectableType::Color, RED);
    greenButton = &AddButton(root, "Green", SelectableType::Color, GREEN);
    screen->brush = brush;
    screen->mixedColors = std::move(mixed);
    screen->mixedColorChangeTime = 0.1f;
    screen->intiallySelected = redButton;
    root.SetActive(true);
    return *screen;
  }
  game::Selectable& AddButton(engine::SceneObject& parent, const std::string& name, SelectableType type, Color c) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &parent);
    auto& b = o.AddComponent<engine::Button>();
    b.transition = engine::Control::Transition::None;
    o.AddComponent<engine::Animator>().data = ButtonLooks();
    auto& s = o.AddComponent<game::Selectable>();
    s.selectableType = type;
    s.color = c;
    return s;
  }
  static void Click(game::Selectable& s) { s.button->Press(); }
  static void Touch(engine::InputEvent::Kind kind, engine::Vec2 at) {
    engine::Input::Push({kind, engine::Key::Unknown, at, 0, 0, 1});
  }
  static bool Shows(game::Selectable& s, const char* state) {
    return s.GetComponent<engine::Animator>()->IsInState(state);
  }

  std::shared_ptr<game::Brush> brush;
  game::ColorSelectionScreen* screen = nullptr;
  game::Selectable *mixedButton = nullptr, *eraserButton = nullptr, *redButton = nullptr, *greenButton = nullptr;
};

TEST_F(PaletteTest, EachKindOfButtonSetsTheBrush) {
  MakePalette();
  Frames(1);
  EXPECT_EQ(brush->BrushColor(), RED);  // the initially chosen button

  struct Step {
    game::Selectable* button;
    Color color;
    int eraser;
    bool mixed;
  };
  const Step steps[] = {
      {eraserButton, WHITE, 1, false}, {greenButton, GREEN, 0, false},  // paints again after the eraser
      {eraserButton, WHITE, 1, false}, {mixedButton, WHITE, 0, true},   // keeps its colour until a touch begins
      {redButton, RED, 0, false},
  };
  for (const Step& s : steps) {
    Click(*s.button);
    SCOPED_TRACE(s.button->Owner().name);
    EXPECT_EQ(brush->BrushColor(), s.color);
    EXPECT_EQ(brush->UseEraser(), s.eraser);
    EXPECT_EQ(screen->isMixedColorMode, s.mixed);
  }
}

TEST_F(PaletteTest, ChosenButtonShowsPressedAndTheOthersNormal) {
  MakePalette();
  Frames(3);
  EXPECT_TRUE(Shows(*redButton, "Pressed"));
  EXPECT_TRUE(Shows(*greenButton, "Normal"));
  Click(*greenButton);
  Frames(3);
  EXPECT_TRUE(Shows(*greenButton, "Pressed"));
  EXPECT_TRUE(Shows(*redButton, "Normal"));
  EXPECT_TRUE(Shows(*eraserButton, "Normal"));
  // No trigger stays queued once its state shows.
  auto* animator = greenButton->GetComponent<engine::Animator>();
  EXPECT_FALSE(animator->GetBool("Pressed"));
  EXPECT_FALSE(redButton->GetComponent<engine::Animator>()->GetBool("Normal"));
}

TEST_F(PaletteTest, HiddenPaletteIgnoresButtons) {
  MakePalette();
  Frames(1);
  screen->SetEnabled(false);
  Click(*greenButton);
  EXPECT_EQ(brush->BrushColor(), RED);
  screen->SetEnabled(true);
  Click(*greenButton);
  EXPECT_EQ(brush->BrushColor(), GREEN);
}

TEST_F(PaletteTest, MixedColourStepsFollowTheFingerAndTheHundredPixelRule) {
  MakePalette();
  Frames(1);
  Click(*mixedButton);
  Touch(engine::InputEvent::Kind::TouchDown, {100, 100});
  Frames(1);
  EXPECT_EQ(screen->prevBrushColor, RED);  // red was chosen before the mixed colour
  // The list starts with red too: a step from red to red would show nothing, so the first target is the
  // next colour.
  EXPECT_EQ(screen->nextBrushColor, GREEN);

  Click(*redButton);
  Click(*mixedButton);
  Touch(engine::InputEvent::Kind::TouchUp, {100, 100});
  Frames(1);
  Touch(engine::InputEvent::Kind::TouchDown, {100, 100});
  Frames(1);
  EXPECT_EQ(screen->prevBrushColor, RED);
  EXPECT_EQ(screen->nextBrushColor, BLUE);  // each new touch moves the target one further

  // Within 100 pixels the colour never moves, however long the finger drags.
  for (int i = 0; i < 10; ++i) {
    Touch(engine::InputEvent::Kind::TouchMove, {100 + (i % 2 ? 100.0f : 60.0f), 100});
    Frames(1);
  }
  EXPECT_EQ(brush->BrushColor(), RED);
  EXPECT_EQ(screen->colorLerpDelta, 0);
}

TEST_F(PaletteTest, CompletedBlendLandsExactlyOnTheTargetBeforeTheNextStep) {
  MakePalette({Color(0.1f, 0.7f, 0.3f, 1), Color(0.9f, 0.2f, 0.6f, 1)});
  Frames(1);
  Click(*mixedButton);
  Touch(engine::InputEvent::Kind::TouchDown, {100, 100});
  Frames(1);
  Color first = screen->nextBrushColor;
  int frames = 0;
  bool blended = false;
  while (screen->nextBrushColor == first && frames < 60) {
    Touch(engine::InputEvent::Kind::TouchMove, {220, 100});
    Frames(1);
    ++frames;
    if (screen->nextBrushColor == first && brush->BrushColor() != RED && brush->BrushColor() != first) blended = true;
  }
  EXPECT_TRUE(blended);
  EXPECT_GT(frames, 3);  // 0.1 s at 60 frames a second
  EXPECT_LT(frames, 60);
  EXPECT_EQ(brush->BrushColor(), first);
  EXPECT_EQ(screen->prevBrushColor, first);
  EXPECT_EQ(screen->colorLerpDelta, 0);
  EXPECT_EQ(screen->initialMousePosition.xy(), (engine::Vec2{220, 100}));

  // The finger is where the new step began: it must travel again before the colour moves on.
  Touch(engine::InputEvent::Kind::TouchMove, {300, 100});
  Frames(3);
  EXPECT_EQ(brush->BrushColor(), first);
}

TEST_F(PaletteTest, SingleMixedColourIsEveryStepsTarget) {
  MakePalette({BLUE});
  Frames(1);
  Click(*mixedButton);
  for (int touch = 0; touch < 3; ++touch) {
    Touch(engine::InputEvent::Kind::TouchDown, {100, 100});
    Frames(1);
    EXPECT_EQ(screen->nextBrushColor, BLUE);
    Touch(engine::InputEvent::Kind::TouchUp, {100, 100});
    Frames(1);
  }
  EXPECT_EQ(screen->GetMixedColor(), BLUE);
  EXPECT_EQ(screen->currentMixedColorIndex, 0);
}

TEST_F(PaletteTest, MixedColourFollowsAFingerAndOnADesktopTheMouse) {
  using Kind = engine::InputEvent::Kind;
  struct Pointer {
    const char* name;
    Kind down, move, up;
  };
  for (Pointer p : {Pointer{"touch", Kind::TouchDown, Kind::TouchMove, Kind::TouchUp},
                    Pointer{"mouse", Kind::MouseDown, Kind::MouseMove, Kind::MouseUp}}) {
    SCOPED_TRACE(p.name);
    engine::Input::Reset();
    game::Selectable::OnClick_Selectable.Clear();
    brush->SetBrushColor(WHITE);
    MakePalette();
    Frames(1);
    Click(*eraserButton);  // the eraser leaves the brush white
    Click(*mixedButton);
    engine::Input::Push({p.down, engine::Key::Unknown, {100, 100}, 0, 0, 1});
    Frames(1);
    // Blending out of the eraser's white would paint pale strokes that hardly show on a white picture:
    // the stroke starts at the first colour and blends on to the next.
    EXPECT_EQ(brush->BrushColor(), RED);
    EXPECT_EQ(screen->currentMixedColorIndex, 1);
    EXPECT_EQ(screen->nextBrushColor, GREEN);
    // Far enough, in small moves: the colour moves on from red on the first frame that moves.
    for (int i = 0; i < 3; ++i) {
      engine::Input::Push({p.move, engine::Key::Unknown, {220.0f + i, 100}, 0, 0, 1});
      Frames(1);
    }
    EXPECT_NE(brush->BrushColor(), RED);
    EXPECT_NE(brush->BrushColor(), WHITE);
    EXPECT_EQ(brush->UseEraser(), 0);
    // Held still, the step does not advance.
    Color held = brush->BrushColor();
    Frames(3);
    EXPECT_EQ(brush->BrushColor(), held);
    engine::Input::Push({p.up, engine::Key::Unknown, {222, 100}, 0, 0, 1});
    Frames(1);
    engine::DestroyImmediate(&screen->Owner());
  }
}

TEST_F(PaletteTest, EmptyMixedListKeepsTheBrushColour) {
  MakePalette({});
  Frames(1);
  Click(*mixedButton);
  Touch(engine::InputEvent::Kind::TouchDown, {100, 100});
  Frames(1);
  for (int i = 0; i < 20; ++i) {
    Touch(engine::InputEvent::Kind::TouchMove, {300.0f + i, 100});
    Frames(1);
  }
  EXPECT_EQ(brush->BrushColor(), RED);
}

}  // namespace
