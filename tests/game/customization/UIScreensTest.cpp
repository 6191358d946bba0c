/*
 * Checks that the garage's tabs, the HUD and the painter keep in step, and that two option cyclers
 * wrap round. UIController holds the current and previous screen, while UIHud keeps its own
 * counter into screenOrderList; the HUD buttons and tab icons move both, the back key only the
 * screen. The screen shown also decides whether the painter is active and which brush it uses. The
 * last test needs no scene and builds its own runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/Button.h"
#include "game/customization/CustomPanelScript.h"
#include "game/customization/CustomizeCar.h"
#include "game/customization/PaintScreen.h"
#include "game/customization/UIHud.h"
#include "game/painting/Brush.h"
#include "tests/game/customization/CustomizationFixture.h"

namespace customization_test {
namespace {

using game::UIScreenType;

class UIScreensTest : public CustomizationTest {
 protected:
  game::UIController& Ui() { return Find<game::UIController>(); }
  game::UIHud& Hud() { return Find<game::UIHud>(); }
  // Turns the current screen back into its type by finding its entry in screenData; no current
  // screen gives None.
  UIScreenType Shown() {
    for (const auto& d : Ui().screenData)
      if (d.screen.Get() == Ui().CurrentScreen()) return d.type;
    return UIScreenType::None;
  }
  // Counts the screens' own active flags, so an old screen left open behind the new one shows up
  // as 2.
  int ShownScreens() {
    int n = 0;
    for (const auto& d : Ui().screenData) n += d.screen->Owner().ActiveSelf();
    return n;
  }
  bool PrevShown() { return Hud().prevButton->Owner().ActiveSelf(); }
  bool NextShown() { return Hud().nextButton->Owner().ActiveSelf(); }
};

TEST_F(UIScreensTest, StartsOnTheInitialTabWithTheHudShownAndEveryScreenEventPassedOn) {
  OpenDirectly();
  EXPECT_EQ(Shown(), Ui().initialScreen);
  EXPECT_EQ(ShownScreens(), 1);
  EXPECT_TRUE(Hud().Owner().ActiveSelf());
  EXPECT_EQ(Hud().CurrentScreenCounter(), 0);

  std::vector<std::pair<game::UIEvent, game::UIScreen*>> events;
  int token =
      game::UIController::OnUIScreenEvent.Add([&](game::UIEvent e, game::UIScreen* s) { events.emplace_back(e, s); });
  game::UIScreen* before = Ui().CurrentScreen();
  Ui().SwitchScreen(UIScreenType::PropsScreen);
  // OnUIScreenEvent is static and the listener writes to a local vector, so it is removed before
  // the ASSERT below, which can leave the test early.
  game::UIController::OnUIScreenEvent.Remove(token);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], std::make_pair(game::UIEvent::CloseScreen, before));
  EXPECT_EQ(events[1], std::make_pair(game::UIEvent::OpenScreen, Ui().CurrentScreen()));
  EXPECT_EQ(Ui().PreviousScreen(), before);
}

TEST_F(UIScreensTest, SwitchingToNoneHidesTheCurrentScreenAndShowsNone) {
  OpenDirectly();
  game::UIScreen* before = Ui().CurrentScreen();
  Ui().SwitchScreen(UIScreenType::None);
  EXPECT_EQ(Ui().CurrentScreen(), nullptr);
  // None still counts as a switch: the screen just hidden becomes the previous one, and the HUD
  // stays up.
  EXPECT_EQ(Ui().PreviousScreen(), before);
  EXPECT_EQ(ShownScreens(), 0);
  EXPECT_TRUE(Hud().Owner().ActiveSelf());
}

TEST_F(UIScreensTest, PreviousAndNextStepThroughTheOrderAndStopAtBothEnds) {
  OpenDirectly();
  const std::vector<UIScreenType>& order = Hud().screenOrderList;
  // The literal 3 used below as the last index rests on there being four entries.
  ASSERT_EQ(order.size(), 4u);
  EXPECT_FALSE(PrevShown());
  EXPECT_TRUE(NextShown());
  for (size_t i = 1; i < order.size(); ++i) {
    Tap(Named("HudNext"));
    EXPECT_EQ(Hud().CurrentScreenCounter(), static_cast<int>(i));
    EXPECT_EQ(Shown(), order[i]);
    EXPECT_TRUE(PrevShown());
    // Next stays visible at 1 and 2 and is hidden at 3, where 3 + 1 is no longer below 4.
    EXPECT_EQ(NextShown(), i + 1 < order.size());
  }
  // A hidden button cannot be tapped; a click that still came would not leave the list.
  Hud().OnNextButtonClicked();
  EXPECT_EQ(Hud().CurrentScreenCounter(), 3);
  EXPECT_EQ(Shown(), order[3]);
  // A signed index, as the loop ends when i drops to -1; an unsigned one would wrap round and
  // never end.
  for (int i = 2; i >= 0; --i) {
    Tap(Named("HudPrev"));
    EXPECT_EQ(Hud().CurrentScreenCounter(), i);
    EXPECT_EQ(Shown(), order[static_cast<size_t>(i)]);
  }
  EXPECT_FALSE(PrevShown());
  Hud().OnPreviousButtonClicked();
  EXPECT_EQ(Hud().CurrentScreenCounter(), 0);
  // A tab icon jumps straight to its screen and moves the counter with it.
  Tap(Named("PropsTab"));
  EXPECT_EQ(Shown(), UIScreenType::PropsScreen);
  EXPECT_EQ(Hud().CurrentScreenCounter(), 2);
  EXPECT_TRUE(PrevShown());
  EXPECT_TRUE(NextShown());
}

TEST_F(UIScreensTest, TheBackKeyResetsTheTabButNotTheHudCounter) {
  OpenDirectly();
  Tap(Named("HudNext"));
  Tap(Named("HudNext"));
  ASSERT_EQ(Shown(), UIScreenType::PropsScreen);
  Key(engine::Key::Escape);
  EXPECT_EQ(Shown(), Ui().initialScreen);
  EXPECT_EQ(ShownScreens(), 1);
  // The screen is back at the initial one while the counter stays at 2, so both buttons remain
  // visible as they were for the third entry.
  EXPECT_EQ(Hud().CurrentScreenCounter(), 2);
  EXPECT_TRUE(PrevShown());
  EXPECT_TRUE(NextShown());
}

TEST_F(UIScreensTest, BottlesFeedTheBrushAndTheChosenOneStandsTaller) {
  game::CarCustomizationScene& scene = OpenDirectly();
  game::PaintScreen& paint = Find<game::PaintScreen>();
  ASSERT_EQ(paint.content->ChildCount(), static_cast<int>(paint.paintData.size()));
  std::shared_ptr<game::Brush> brush = scene.spritePaint->paintBrush;
  // Both hold the same Brush, so a colour set by a bottle reaches the painter without being
  // copied.
  ASSERT_EQ(paint.BrushData(), brush);
  auto standScale = [&](size_t i) { return paint.paintData[i].StandTransform()->localScale().x; };
  // The first bottle is chosen from the start.
  EXPECT_EQ(paint.CurrentIndex(), 0);
  EXPECT_FLOAT_EQ(standScale(0), 1.2f);
  EXPECT_EQ(brush->BrushColor(), paint.paintData[0].color);

  Tap(Named("PaintTab"));
  struct Case {
    int bottle;
    const char* why;
  };
  for (Case c : {Case{3, "another bottle"}, Case{3, "the chosen bottle again"}, Case{0, "back to the first"}}) {
    SCOPED_TRACE(c.why);
    // Clearing the colour first proves that the tap writes it again, even when the chosen bottle
    // is tapped a second time.
    brush->SetBrushColor(engine::Color::Clear());
    Tap(Named("PaintBottle " + std::to_string(c.bottle + 1)));
    EXPECT_EQ(paint.CurrentIndex(), c.bottle);
    EXPECT_EQ(brush->BrushColor(), paint.paintData[static_cast<size_t>(c.bottle)].color);
    for (size_t i = 0; i < paint.paintData.size(); ++i)
      EXPECT_FLOAT_EQ(standScale(i), static_cast<int>(i) == c.bottle ? 1.2f : 1.0f) << "bottle " << i;
  }
}

TEST_F(UIScreensTest, ThePaintAndStickerTabsSwitchThePainterAndHidingThemStopsIt) {
  game::CarCustomizationScene& scene = OpenWithTestCar();
  game::SpritePaint& painter = *scene.spritePaint;
  Tap(Named("PaintTab"));
  EXPECT_TRUE(painter.Owner().ActiveSelf());
  EXPECT_FALSE(painter.UseAsDecal());
  EXPECT_EQ(painter.CurrentBrush(), painter.paintBrush);
  Drag(ScreenOfWorld(scene, {-1.2f, 0}), ScreenOfWorld(scene, {0.5f, 0}));
  const auto& buffer = scene.CarBodyPaintable()->bufferTex->Pixels();
  std::vector<engine::Color32> painted(buffer.begin(), buffer.end());
  ASSERT_TRUE(std::any_of(painted.begin(), painted.end(), [](engine::Color32 c) { return c.a != 0; }));

  Tap(Named("StickerTab"));
  EXPECT_TRUE(painter.Owner().ActiveSelf());
  EXPECT_TRUE(painter.UseAsDecal());
  EXPECT_EQ(painter.CurrentBrush(), painter.stickerBrush);

  Tap(Named("WheelTab"));
  EXPECT_FALSE(painter.Owner().ActiveSelf());
  const auto& after = scene.CarBodyPaintable()->bufferTex->Pixels();
  // Hiding the painter leaves the paint as it was, and the taps on the tabs have not drawn on the
  // body.
  EXPECT_TRUE(std::equal(after.begin(), after.end(), painted.begin(), painted.end()));
}

TEST(OptionCyclerTest, NextAndPreviousGoRoundTheOptions) {
  struct Case {
    std::vector<int> steps;  // +1 next, -1 previous
    int shown;
  };
  // With three options starting at 0, three steps forward go 1, 2, 0 and four back go 2, 1, 0, 2.
  const std::vector<Case> cases = {{{+1}, 1}, {{+1, +1, +1}, 0}, {{-1}, 2}, {{-1, -1, -1, -1}, 2}, {{+1, -1}, 0}};
  for (const Case& c : cases) {
    // A fresh runtime for each case, made before the objects that live in it, so no case sees
    // another's cars or panels.
    engine::Runtime runtime(engine::CreateHeadlessPlatform({}));
    auto& cars = engine::SceneObject::Create("Cars").AddComponent<game::CustomizeCar>();
    auto& panels = engine::SceneObject::Create("Panels").AddComponent<game::CustomPanelScript>();
    for (int i = 0; i < 3; ++i) {
      cars.Cars.emplace_back(&engine::SceneObject::Create("Car " + std::to_string(i)));
      panels.Panels.emplace_back(&engine::SceneObject::Create("Panel " + std::to_string(i)));
      // Only the first is active, in line with the option the cyclers start from; a toggle moves
      // that state along.
      cars.Cars.back()->SetActive(i == 0);
      panels.Panels.back()->SetActive(i == 0);
    }
    for (int s : c.steps) {
      if (s > 0) {
        cars.ToggleNext();
        panels.ToggleNext();
      } else {
        cars.TogglePrev();
        panels.TogglePrev();
      }
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(cars.Cars[i]->ActiveSelf(), i == c.shown) << "case ending on " << c.shown << ", car " << i;
      EXPECT_EQ(panels.Panels[i]->ActiveSelf(), i == c.shown) << "case ending on " << c.shown << ", panel " << i;
    }
    EXPECT_EQ(cars.CurrentOption, c.shown);
    EXPECT_EQ(panels.CurrentOption, c.shown);
  }
}

}  // namespace
}  // namespace customization_test
