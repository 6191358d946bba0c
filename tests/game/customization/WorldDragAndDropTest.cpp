/*
 * Drags world items across a simulated screen and checks what they leave on the targets beneath
 * them. Each test builds a scene of sprites with trigger boxes, then Carry turns world positions
 * into mouse events through Screen and runs frames so that the engine brings them to
 * game::DragAndDrop. Carry leaves the button held, so a test can look at an item in mid-drag
 * before Let releases it. Results are read from the item's public flags, the sprites, the scene's
 * root objects and the fixture's log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/EventSystem.h"
#include "game/customization/DragAndDrop.h"
#include "tests/support/EngineFixture.h"

namespace customization_test {
namespace {

// World items on a 640 x 360 screen that shows 100 pixels per world unit, the origin at its centre.
class WorldDragAndDropTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Input is static, so a button left held by one test would still be down in the next. It is
    // cleared here and again in TearDown.
    engine::Input::Reset();
    engine::SceneObject& cam = engine::SceneObject::Create("Main Camera");
    cam.tag = engine::Camera::MAIN_CAMERA_TAG;
    cam.GetTransform().SetPosition({0, 0, -10});
    // Half the view's height in world units: 1.8 units cover 180 of the 360 pixels, which gives
    // the 100 pixels per unit that Screen counts on. The two must change together.
    cam.AddComponent<engine::Camera>().orthographicSize = 1.8f;
    engine::EventSystem::Get();  // pointer events, as any scene with a user interface has them
  }
  void TearDown() override {
    engine::Input::Reset();
    EngineTest::TearDown();
  }
  static std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    // Each call makes a new sprite, so two equal sprite pointers mean that a picture was handed
    // over, not that two pictures look alike.
    auto t = std::make_shared<engine::Texture2D>(50, 50);
    t->name = name;
    return engine::Sprite::Create(t, engine::Rect(0, 0, 50, 50), {0.5f, 0.5f}, 100, name);
  }
  // A target (a wheel or the body) the items are put on: a trigger without a body of its own.
  engine::SceneObject& Target(const std::string& tag, engine::Vec2 at) {
    engine::SceneObject& o = engine::SceneObject::Create(tag);
    o.tag = tag;
    o.GetTransform().SetPosition({at.x, at.y, 0});
    o.AddComponent<engine::SpriteRenderer>().sprite = Picture(tag + " picture");
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.SetSize({1, 1});
    box.SetIsTrigger(true);
    return o;
  }
  game::DragAndDrop& Item(const std::string& tag, engine::Vec2 at) {
    engine::SceneObject& o = engine::SceneObject::Create(tag + " item");
    // The tag has to be on the object before DragAndDrop is added: ItemsKnowTheirKindByTag reads
    // the kind flags straight after this method returns, with no frame in between.
    o.tag = tag;
    o.GetTransform().SetPosition({at.x, at.y, 0});
    o.AddComponent<engine::SpriteRenderer>().sprite = Picture(tag + " item picture");
    auto& body = o.AddComponent<engine::RigidBody2D>();
    body.SetGravityScale(0);
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.SetSize({0.4f, 0.4f});
    box.SetIsTrigger(true);
    auto& item = o.AddComponent<game::DragAndDrop>();
    auto stamp = engine::SceneObject::CreatePrototype("Stamp");
    stamp->AddComponent<engine::SpriteRenderer>();
    // The template takes over the prototype and leaves stamp empty, so the prototype's components
    // must be added before this move.
    item.StickersPrefab = std::make_shared<engine::ObjectTemplate>(std::move(stamp));
    return item;
  }
  // World {1.5, -0.5} becomes {320 + 150, 180 - 50} = {470, 130}.
  static engine::Vec2 Screen(engine::Vec2 world) { return engine::Vec2{320, 180} + world * 100.0f; }
  // Moves the pointer onto the item, presses, and drags in eight steps of one frame each, so the
  // item passes through places in between instead of jumping. The button is still down on return.
  void Carry(engine::Vec2 from, engine::Vec2 to) {
    Push(engine::InputEvent::Kind::MouseMove, from);
    Frames(1);
    Push(engine::InputEvent::Kind::MouseDown, from);
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
      // From x = -2 to 1.5 each step is 3.5 / 8 = 0.4375, so the first stop is -1.5625. The eighth
      // has the factor 1 and ends exactly on the goal.
      Push(engine::InputEvent::Kind::MouseMove, from + (to - from) * (static_cast<float>(i) / 8.0f));
      Frames(1);
    }
    Frames(2);  // the contact with what lies under it
  }
  // Releases the button that Carry left down. The caller passes the place where the drag ended,
  // since the event carries its own position.
  void Let(engine::Vec2 at) {
    Push(engine::InputEvent::Kind::MouseUp, at);
    Frames(2);
  }
  static void Push(engine::InputEvent::Kind kind, engine::Vec2 world) {
    engine::Input::Push({kind, engine::Key::Unknown, Screen(world), 0});
  }
  static engine::Vec2 At(const game::DragAndDrop& item) { return item.GetTransform().position().xy(); }
};

TEST_F(WorldDragAndDropTest, ItemsKnowTheirKindByTag) {
  struct Case {
    const char* tag;
    bool stickers, wheels, body;
  };
  for (Case c : {Case{"Stickers", true, false, false}, Case{"Wheels", false, true, false},
                 Case{"CarBodyOptions", false, false, true}, Case{"Untagged", false, false, false}}) {
    game::DragAndDrop& item = Item(c.tag, {0, 0});
    EXPECT_EQ(item.IsStickers, c.stickers) << c.tag;
    EXPECT_EQ(item.IsWheels, c.wheels) << c.tag;
    EXPECT_EQ(item.IsCarBody, c.body) << c.tag;
  }
}

TEST_F(WorldDragAndDropTest, AWheelLetGoOverAWheelGivesItItsPictureAndGoesBack) {
  engine::SceneObject& wheel = Target("FrontWheel", {1.5f, -0.5f});
  game::DragAndDrop& item = Item("Wheels", {-2, 0});
  Frames(1);
  Carry({-2, 0}, {1.5f, -0.5f});
  EXPECT_TRUE(item.Selected);
  EXPECT_NEAR(At(item).x, 1.5f, 0.02f);
  EXPECT_TRUE(log.Contains("Collision"));
  Let({1.5f, -0.5f});
  EXPECT_TRUE(log.Contains("Released"));
  EXPECT_TRUE(item.Put);
  EXPECT_FALSE(item.Selected);
  // The target now shares the item's own sprite object, and the item has kept it.
  EXPECT_EQ(wheel.GetComponent<engine::SpriteRenderer>()->sprite, item.GetComponent<engine::SpriteRenderer>()->sprite);
  EXPECT_NEAR(At(item).x, -2, 1e-4f);
}

TEST_F(WorldDragAndDropTest, AStickerOnTheBodyLeavesAStampWhereItIsLetGo) {
  Target("CarBody", {1, 0});
  game::DragAndDrop& item = Item("Stickers", {-2, 0});
  // Counted after the target and the item exist, so the one extra root found later can only be
  // what the release added.
  size_t roots = engine::Runtime::Get().ActiveScene().GetRootObjects().size();
  Frames(1);
  // The body's box spans 0.5 to 1.5 in x and -0.5 to 0.5 in y. The goal lies inside it but off its
  // centre {1, 0}, so a stamp placed at the target's centre would fail the position checks below.
  Carry({-2, 0}, {1.2f, 0.1f});
  EXPECT_TRUE(item.OnCar);
  EXPECT_EQ(item.GetComponent<engine::SpriteRenderer>()->maskInteraction,
            engine::SpriteMaskInteraction::VisibleInsideMask);
  Let({1.2f, 0.1f});
  ASSERT_EQ(engine::Runtime::Get().ActiveScene().GetRootObjects().size(), roots + 1);
  engine::SceneObject* stamp = engine::Runtime::FindByName("Stamp");
  ASSERT_NE(stamp, nullptr);
  EXPECT_NEAR(stamp->GetTransform().position().x, 1.2f, 0.02f);
  EXPECT_NEAR(stamp->GetTransform().position().y, 0.1f, 0.02f);
  EXPECT_FALSE(item.OnCar);
  EXPECT_NEAR(At(item).x, -2, 1e-4f);  // the sticker itself goes back to its place

  // Carried off the body again, it shows everywhere and says so.
  Carry({-2, 0}, {1.2f, 0.1f});
  // The button is still held from the second Carry. At x = -1 the item's right edge is at -0.8,
  // well clear of the body's left edge at 0.5.
  Push(engine::InputEvent::Kind::MouseMove, {-1, 1.2f});
  Frames(3);
  EXPECT_TRUE(log.Contains("OffCar"));
  EXPECT_EQ(item.GetComponent<engine::SpriteRenderer>()->maskInteraction, engine::SpriteMaskInteraction::None);
}

TEST_F(WorldDragAndDropTest, AnItemLetGoOverNothingGoesBackAndAPressOfferedToItIsNotTaken) {
  game::DragAndDrop& item = Item("CarBodyOptions", {-2, 0});
  Frames(1);
  Carry({-2, 0}, {0, 1});
  Let({0, 1});
  EXPECT_FALSE(item.Put);
  EXPECT_NEAR(At(item).x, -2, 1e-4f);
  // Called directly, without the event system: the null result tells the caller that the item does
  // not claim the press, while the log line shows that the call arrived.
  EXPECT_EQ(item.OnPointerDown(engine::PointerEventData{}), nullptr);
  EXPECT_TRUE(log.Contains("Event aaya"));
}

}  // namespace
}  // namespace customization_test
