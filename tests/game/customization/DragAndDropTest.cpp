/*
 * Drives drag and drop on the customization screens with simulated pointer input and checks what
 * each kind of item leaves behind. A test opens a car, taps the sticker or props tab where it
 * needs one, then presses on a slot's icon, moves to a point worked out from world coordinates and
 * releases. Stickers must change the body's paint buffer, wheels must swap a picture and keep
 * their size, and props must become children of the car. The outcome is read from static drag and
 * hover flags, the log, pixels and the object tree, often in mid-drag, so the order of press, move
 * and release matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/customization/PropsScreen.h"
#include "game/customization/StickerScreen.h"
#include "game/customization/WheelScreen.h"
#include "game/painting/Brush.h"
#include "game/painting/Paintable.h"
#include "tests/game/customization/CustomizationFixture.h"

namespace customization_test {
namespace {

using game::CarCustomizationScene;

class ItemDragTest : public CustomizationTest {
 protected:
  // Looks for the icon under its slot, so call it before a drag starts: a carried sticker icon
  // hangs on the drag layer instead.
  engine::SceneObject& Icon(const std::string& slot) {
    engine::SceneObject* icon = Named(slot).Find("Icon");
    EXPECT_NE(icon, nullptr) << slot;
    return *icon;
  }
  // Counts at 60 frames a second, with one frame added so that the cast, which rounds down, never
  // leaves the wait short: 0.5 s gives 31.
  static int FramesOf(float seconds) { return static_cast<int>(seconds * 60) + 1; }
  static float WheelAlpha(const engine::SceneObject* wheel) {
    return wheel->GetComponentInChildren<engine::SpriteRenderer>(true)->color.a;
  }
};

TEST_F(ItemDragTest, ACarriedIconRidesOnTheDragLayerAndGoesBackToItsSlot) {
  OpenWithTestCar();
  Tap(Named("StickerTab"));
  for (const char* slot : {"StickerSlot 1", "StickerSlot 4"}) {
    SCOPED_TRACE(slot);
    engine::SceneObject& icon = Icon(slot);
    // Parent and local position are noted before the press, because the drag changes both and they
    // are the values expected at the end.
    engine::SceneObject* home = icon.Parent();
    engine::Vec3 local = icon.GetTransform().localPosition();
    engine::Vec2 from = ScreenOf(icon), to = from + engine::Vec2{120, 140};
    Press(from);
    MoveTo(from, to);
    // While carried it sits on the drag layer under the pointer, and lets the pointer through.
    EXPECT_TRUE(game::DraableHandler::DRAG_STARTED);
    EXPECT_EQ(icon.Parent()->name, "DragLayer");
    EXPECT_NEAR(ScreenOf(icon).x, to.x, 1.0f);
    EXPECT_NEAR(ScreenOf(icon).y, to.y, 1.0f);
    EXPECT_FALSE(icon.GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    Release(to);
    EXPECT_FALSE(game::DraableHandler::DRAG_STARTED);
    // In its slot at once, and seen flying home rather than jumping there.
    EXPECT_EQ(icon.Parent(), home);
    EXPECT_TRUE(icon.GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    float away = (ScreenOf(icon) - from).Length();
    EXPECT_GT(away, 20.0f);
    // Stops partway through the flight, where the icon must be nearer than at the release but not
    // yet home. The full wait that follows outlasts the remainder, so the final position can be
    // compared exactly.
    Frames(FramesOf(game::DraableHandler::RETURN_SECONDS) / 2);
    float halfway = (ScreenOf(icon) - from).Length();
    EXPECT_LT(halfway, away);
    EXPECT_GT(halfway, 1.0f);
    Frames(FramesOf(game::DraableHandler::RETURN_SECONDS));
    EXPECT_EQ(icon.GetTransform().localPosition(), local);
  }
}

TEST_F(ItemDragTest, AStickerDroppedOnTheBodyIsStampedThereAndNowhereElse) {
  struct Case {
    engine::Vec2 drop;  // world
    bool painted;
    const char* where;
  };
  // The test car's collider reaches past the right end of its body picture (x 2 to 3.2).
  const std::vector<Case> cases = {{{-1.0f, 0.3f}, true, "on the body"},
                                   {{2.7f, 0.3f}, false, "over the car beyond the body"},
                                   {{-3.5f, 0.3f}, false, "beside the car"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    CarCustomizationScene& scene = OpenWithTestCar();
    Tap(Named("StickerTab"));
    game::SpritePaint& painter = *scene.spritePaint;
    // Slot names count from 1 and the info list from 0, so slot 2 goes with entry [1].
    engine::SceneObject& icon = Icon("StickerSlot 2");
    engine::Vec2 from = ScreenOf(icon), to = ScreenOfWorld(scene, c.drop);
    Press(from);
    // The press loads the sticker's decal and the car's sticker size into the sticker brush.
    EXPECT_EQ(painter.stickerBrush->BrushTexture(), scene.StickerInfoList()[1]->decalTexture);
    EXPECT_FLOAT_EQ(painter.stickerBrush->BrushScale(), scene.currentCarCustomization->stickerScaleFactor);
    MoveTo(from, to);
    const auto& pixels = scene.CarBodyPaintable()->bufferTex->Pixels();
    // A copy, since the stamp writes into the same buffer. It is taken after the move and before
    // the release, so a difference can only come from the drop.
    std::vector<engine::Color32> before(pixels.begin(), pixels.end());
    Release(to);
    Frames(1);
    // The request is used up by the painter's stamp, whether or not it lands on the body.
    EXPECT_FALSE(game::SpritePaint::DECAL_SPRITE);
    const auto& after = scene.CarBodyPaintable()->bufferTex->Pixels();
    // True on the left when at least one pixel differs, which must happen in just the first case.
    EXPECT_EQ(!std::equal(after.begin(), after.end(), before.begin(), before.end()), c.painted);
    if (c.painted) {
      EXPECT_GT(PaintedPixels(*scene.CarBodyPaintable()), 0);
    }
    scene.OnBack();
  }
}

TEST_F(ItemDragTest, AWheelHoveredTurnsSeeThroughAndBackAndADropSwapsItsPicture) {
  CarCustomizationScene& scene = OpenWithTestCar();
  game::CarUIManager& car = *scene.CarUIManager();
  engine::SceneObject* front = car.FrontWheel();
  engine::SceneObject& icon = Icon("WheelSlot 3");
  engine::Vec2 from = ScreenOf(icon), wheel = ScreenOfWorld(scene, {1.3f, -1.0f});
  engine::Vec2 away = ScreenOfWorld(scene, {-3.5f, 0.5f});

  Press(from);
  MoveTo(from, wheel);
  EXPECT_TRUE(game::WheelMouseOver::ISMOUSEOVERONWHEEL);
  EXPECT_EQ(game::WheelMouseOver::WheelObject.Get(), front);
  EXPECT_FLOAT_EQ(WheelAlpha(front), 0.4f);
  // Leaving the wheel must undo the fade by itself. The pointer then comes back, so that the
  // release happens over the wheel.
  MoveTo(wheel, away);
  EXPECT_FALSE(game::WheelMouseOver::ISMOUSEOVERONWHEEL);
  EXPECT_FLOAT_EQ(WheelAlpha(front), 1.0f);
  MoveTo(away, wheel);
  Release(wheel);

  EXPECT_TRUE(log.Contains("Wheel Dragged Succesfully FrontWheel"));
  // The pointer is still over the wheel here, so it is the drop that has to end the hover state
  // and restore the alpha.
  EXPECT_FALSE(game::WheelMouseOver::ISMOUSEOVERONWHEEL);
  EXPECT_FLOAT_EQ(WheelAlpha(front), 1.0f);
  auto* picture = front->GetComponentInChildren<engine::SpriteRenderer>(true);
  const auto& design = scene.WheelInfoList()[2]->actualWheelSprite;
  EXPECT_EQ(picture->sprite, design);
  // The drag layer hears the end first and puts the icon back, so the wheel screen finds its slot.
  // The picture's half-width now matches the wheel's radius; the collider is as it was.
  float radius = front->GetComponent<engine::CircleCollider2D>()->Radius();
  // A picture with a half-width of 1.2, for example, needs a scale of 0.5 to fit the radius of
  // 0.6.
  EXPECT_NEAR(picture->GetTransform().localScale().x * design->GetBounds().extents.x, radius, 1e-5f);
  // Pins the radius itself, as the check above would also hold if the collider had been resized to
  // suit the picture.
  EXPECT_FLOAT_EQ(radius, 0.6f);
  // The other wheel keeps its picture.
  EXPECT_NE(car.BackWheel()->GetComponentInChildren<engine::SpriteRenderer>(true)->sprite, design);

  // A drop away from the wheels changes nothing.
  log.Clear();
  Drag(ScreenOf(Icon("WheelSlot 1")), away);
  // The text stops before the wheel's name, so a drop accepted by either wheel would be noticed.
  EXPECT_FALSE(log.Contains("Wheel Dragged Succesfully"));
  EXPECT_EQ(picture->sprite, design);
}

TEST_F(ItemDragTest, AWheelWhosePictureIsOnItsBodyKeepsItsSizeInTheWorld) {
  CarCustomizationScene& scene = OpenDirectly();  // the red car: each wheel body draws its own picture
  engine::SceneObject* back = scene.CarUIManager()->BackWheel();
  auto* picture = back->GetComponent<engine::SpriteRenderer>();
  auto* collider = back->GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(collider, nullptr);
  // Picture and collider share one transform here, so scaling the body to fit a new picture scales
  // the collider too. What must stay constant is radius times scale: 0.5 at scale 1.2 and 0.6 at
  // scale 1 are the same wheel.
  auto worldRadius = [&] { return collider->Radius() * back->GetTransform().localScale().x; };
  // Measured once, before both swaps, so an error that builds up from one swap to the next shows
  // as well.
  const float before = worldRadius();
  for (const char* slot : {"WheelSlot 2", "WheelSlot 5"}) {
    SCOPED_TRACE(slot);
    Frames(30);  // the car settles on the turntable
    engine::Vec2 wheel = ScreenOfWorld(scene, back->GetTransform().position().xy());
    Drag(ScreenOf(Icon(slot)), wheel);
    // Without an accepted drop the size checks below would pass on an untouched wheel. The log is
    // cleared afterwards so the second round cannot pass on the first round's message.
    ASSERT_TRUE(log.Contains("Wheel Dragged Succesfully BackWheel"));
    log.Clear();
    EXPECT_NEAR(worldRadius(), before, 1e-4f);
    EXPECT_NEAR(picture->sprite->GetBounds().extents.x * back->GetTransform().localScale().x, before, 1e-4f);
  }
}

TEST_F(ItemDragTest, PropsStayWhereTheyWereDroppedOnTheCarAndMoveWithIt) {
  CarCustomizationScene& scene = OpenWithTestCar();
  Tap(Named("PropsTab"));
  game::PropsScreen& props = Find<game::PropsScreen>();
  engine::SceneObject& parent = *scene.CarUIManager()->propsParent;
  const std::vector<engine::Vec2> drops = {{-1.5f, 0.6f}, {1.0f, 0.2f}};
  for (size_t i = 0; i < drops.size(); ++i) {
    engine::SceneObject& icon = Icon("PropSlot " + std::to_string(i + 2));
    engine::Vec2 from = ScreenOf(icon), to = ScreenOfWorld(scene, drops[i]);
    Press(from);
    bool dragLayerTookIt = false;
    // Moves in six steps, the third being halfway, and looks at the flag after each one, so a drag
    // layer that took the icon only briefly is still caught.
    for (int step = 1; step <= 6; ++step) {
      engine::Vec2 at = from + (to - from) * (static_cast<float>(step) / 6.0f);
      engine::Input::Push({engine::InputEvent::Kind::MouseMove, engine::Key::Unknown, at, 0});
      Frames(1);
      dragLayerTookIt = dragLayerTookIt || game::DraableHandler::DRAG_STARTED;
    }
    // The prop itself follows the finger; its icon hides in its slot, and wheels do not react.
    EXPECT_FALSE(dragLayerTookIt);
    ASSERT_NE(props.CurrentDragObject(), nullptr);
    EXPECT_EQ(icon.GetComponent<engine::CanvasGroup>()->alpha, 0);
    Release(to);
    EXPECT_EQ(icon.GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(props.CurrentDragObject(), nullptr);
  }
  // Has to hold before the children are fetched by index; they are expected in the order they were
  // dropped.
  ASSERT_EQ(parent.ChildCount(), 2);
  for (size_t i = 0; i < drops.size(); ++i) {
    engine::Vec3 at = parent.GetChild(static_cast<int>(i)).GetTransform().position();
    EXPECT_NEAR(at.x, drops[i].x, 0.05f);
    EXPECT_NEAR(at.y, drops[i].y, 0.05f);
  }
  // Sets an absolute position, so the expected shift of (3, 1) counts on the car having stood at x
  // 0, y 0. The first prop goes from (-1.5, 0.6) to (1.5, 1.6).
  scene.CarObj()->GetTransform().SetPosition({3, 1, 0});
  for (size_t i = 0; i < drops.size(); ++i) {
    engine::Vec3 at = parent.GetChild(static_cast<int>(i)).GetTransform().position();
    EXPECT_NEAR(at.x, drops[i].x + 3, 0.05f);
    EXPECT_NEAR(at.y, drops[i].y + 1, 0.05f);
  }
}

TEST_F(ItemDragTest, APropLetGoAwayFromTheCarIsRemoved) {
  CarCustomizationScene& scene = OpenWithTestCar();
  Tap(Named("PropsTab"));
  size_t before = engine::Runtime::Get().ActiveScene().GetRootObjects().size();
  Drag(ScreenOf(Icon("PropSlot 1")), ScreenOfWorld(scene, {-3.8f, 1.0f}));
  Frames(1);
  EXPECT_EQ(scene.CarUIManager()->propsParent->ChildCount(), 0);
  // The child count alone would miss a prop left loose in the scene, which would show up as an
  // extra root object.
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().GetRootObjects().size(), before);
}

}  // namespace
}  // namespace customization_test
