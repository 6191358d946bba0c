#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RenderTexture.h"
#include "game/core/DontDestroy.h"
#include "game/customization/CarUIManager.h"
#include "game/customization/PropsScreen.h"
#include "game/customization/StickerScreen.h"
#include "game/customization/WheelScreen.h"
#include "game/driving/CarController.h"
#include "game/painting/Paintable.h"
#include "tests/game/customization/CustomizationFixture.h"

namespace customization_test {

// The fixture header declares this type for several test files, so its registration and Describe
// are defined in one of them; a second definition in the same program would not link.
DD_REGISTER_COMPONENT(RoutineHost)
void RoutineHost::Describe(engine::TypeBuilder<RoutineHost>&) {}

namespace {

using game::CarCustomizationScene;

// Null gives a printable word, so a missing object fails a layer comparison with a readable
// message.
std::string LayerOf(const engine::SceneObject* o) { return o ? engine::Layers::LayerToName(o->layer) : "(none)"; }

TEST(CustomizationKeyTest, StripsSquareBracketsFromBothEndsOnly) {
  struct Case {
    nlohmann::json data;
    std::string key;
  };
  // Whole runs of brackets go from the ends, so [[ab]] gives ab, while the bracket inside [a]b]
  // stays. The last payload is an array, not a string: it dumps as ["ab"] and loses its brackets
  // but keeps the quotes.
  const std::vector<Case> cases = {{"0f6b6d8f41b358794f76dba9e7ffe001", "0f6b6d8f41b358794f76dba9e7ffe001"},
                                   {"[0f6b6d8f41b358794f76dba9e7ffe001]", "0f6b6d8f41b358794f76dba9e7ffe001"},
                                   {"[[ab]]", "ab"},
                                   {"[a]b]", "a]b"},
                                   {"[]", ""},
                                   {nlohmann::json::array({"ab"}), "\"ab\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.dump());
    EXPECT_EQ(CarCustomizationScene::CustomizationKey(c.data), c.key);
  }
}

class CarCustomizationSceneTest : public CustomizationTest {};

TEST_F(CarCustomizationSceneTest, OpenedDirectlySpawnsTheDefaultCarKeptPaintableAndReady) {
  CarCustomizationScene& scene = OpenDirectly();
  game::Car* car = scene.CarObj();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(scene.currentCarCustomization->carId, 1);  // the authored default, the red car
  EXPECT_EQ(car->GetTransform().position(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(engine::Runtime::FindObjectsOfType<game::Car>().size(), 1u);
  EXPECT_NE(car->GetComponent<game::DontDestroy>(), nullptr);
  EXPECT_EQ(car->Owner().GetScene(), &engine::Runtime::Get().KeptScene());

  // The body is the painter's one paintable, set up with its bounds.
  ASSERT_NE(scene.CarBodyPaintable(), nullptr);
  EXPECT_EQ(&scene.CarBodyPaintable()->Owner(), &car->carBodyRenderer->Owner());
  ASSERT_EQ(scene.spritePaint->paintables.size(), 1u);
  EXPECT_EQ(scene.spritePaint->spriteBounds.size(), 1u);
  EXPECT_NE(scene.CarBodyPaintable()->bufferTex, nullptr);

  // Every catalogue made its list, and the first tab shows.
  EXPECT_EQ(Find<game::WheelScreen>().WheelUIContainers().size(), scene.WheelInfoList().size());
  EXPECT_EQ(Find<game::StickerScreen>().StickerUIContainers().size(), scene.StickerInfoList().size());
  EXPECT_EQ(Find<game::PropsScreen>().PropsUIContainers().size(), scene.PropsInfoList().size());
  // Lower bounds let the catalogue grow. The drag tests name slots up to WheelSlot 5, so fewer
  // than five wheels would break them too.
  EXPECT_GE(scene.StickerInfoList().size(), 8u);
  EXPECT_GE(scene.PropsInfoList().size(), 8u);
  EXPECT_GE(scene.WheelInfoList().size(), 5u);
}

TEST_F(CarCustomizationSceneTest, APayloadInBracketsNamesTheCarAndTheCarIsPreparedForTheScreens) {
  CarCustomizationScene& scene = OpenWithTestCar();
  ASSERT_EQ(scene.CarObj()->Owner().name, "TestCar");
  EXPECT_EQ(scene.currentCarCustomization->carId, 9);

  game::CarUIManager* ui = scene.CarUIManager();
  ASSERT_NE(ui, nullptr);
  engine::SceneObject& body = scene.CarObj()->Controller()->Owner();
  EXPECT_EQ(ui->FrontWheel()->name, "FrontWheel");
  EXPECT_EQ(ui->BackWheel()->name, "BackWheel");
  EXPECT_EQ(LayerOf(ui->FrontWheel()), "Default");
  EXPECT_EQ(LayerOf(ui->BackWheel()), "Default");
  EXPECT_EQ(LayerOf(&scene.CarObj()->carColliderObject->Owner()), "Car");
  EXPECT_EQ(&ui->FrontWheelMouseOver()->Owner(), ui->FrontWheel());
  EXPECT_EQ(&ui->BackWheelMouseOver()->Owner(), ui->BackWheel());
  EXPECT_EQ(ui->propsParent->Parent(), &body);
}

TEST_F(CarCustomizationSceneTest, AnUnknownPayloadFallsBackToTheDefaultCar) {
  CarCustomizationScene& scene = OpenWith("[ffffffffffffffffffffffffffffffff]");
  ASSERT_NE(scene.CarObj(), nullptr);
  EXPECT_EQ(scene.currentCarCustomization->carId, 1);
  // The message names the key without its brackets, so they are stripped before the lookup.
  EXPECT_TRUE(log.Contains("no car customization ffffffffffffffffffffffffffffffff"));
}

TEST_F(CarCustomizationSceneTest, PaintComesBackWhenTheSameBodyIsSetUpAgain) {
  CarCustomizationScene& scene = OpenWithTestCar();
  Tap(Named("PaintTab"));
  ASSERT_TRUE(Named("PaintScreen").ActiveSelf());
  engine::Vec2 from = ScreenOfWorld(scene, {-1.2f, 0}), to = ScreenOfWorld(scene, {0.8f, 0.3f});
  Drag(from, to);
  int painted = PaintedPixels(*scene.CarBodyPaintable());
  ASSERT_GT(painted, 0);

  // Back destroys the car and keeps its picture; the next visit shows the same paint.
  std::string picture = game::Paintable::PicturePath(scene.CarBodyPaintable()->PaintableSprite()->name);
  // The path above has to be read first, since the paintable goes away with the car.
  scene.OnBack();
  Frames(1);
  EXPECT_EQ(engine::Runtime::FindObjectOfType<game::Car>(true), nullptr);
  ASSERT_TRUE(FramesUntil([&] { return fs::exists(picture); }));  // written off the frame loop
  CarCustomizationScene& again = OpenWithTestCar();
  ASSERT_NE(again.CarBodyPaintable(), nullptr);
  EXPECT_EQ(PaintedPixels(*again.CarBodyPaintable()), painted);
}

TEST_F(CarCustomizationSceneTest, PlaySwitchesTheCarToIgnoreRaycastPushesThisSceneAndKeepsThePaint) {
  CarCustomizationScene& scene = OpenWithTestCar();
  game::CarUIManager* ui = scene.CarUIManager();
  // (A push of its own here would be this visit's one push, and the garage's would be dropped.)
  size_t stack = game::SceneBuilder::sceneStack().size();
  scene.LoadGameScene();
  EXPECT_EQ(LayerOf(ui->FrontWheel()), "Ignore Raycast");
  EXPECT_EQ(LayerOf(ui->BackWheel()), "Ignore Raycast");
  EXPECT_EQ(LayerOf(&scene.CarObj()->carColliderObject->Owner()), "Ignore Raycast");
  EXPECT_EQ(game::SceneBuilder::sceneStack().size(), stack + 1);
  // The picture is written off the frame loop.
  std::string picture = game::Paintable::PicturePath(scene.CarBodyPaintable()->PaintableSprite()->name);
  EXPECT_TRUE(FramesUntil([&] { return fs::exists(picture); }));
}

TEST_F(CarCustomizationSceneTest, BackDestroysTheCarAtOnce) {
  CarCustomizationScene& scene = OpenWithTestCar();
  scene.OnBack();
  // No frame is stepped after OnBack, so a destruction put off to the end of the frame would fail
  // here.
  EXPECT_EQ(scene.CarObj(), nullptr);
  EXPECT_EQ(engine::Runtime::FindObjectOfType<game::Car>(true), nullptr);
  EXPECT_EQ(engine::Runtime::FindObjectOfType<game::CarUIManager>(true), nullptr);
}

// The garage left by another way than its back action or play (a change already on its way when the
// child went on): the scene handed over next removes the kept car, so no car is left standing in the
// menus, one more for every such visit. The level keeps the car: it drives there.
TEST_F(CarCustomizationSceneTest, AGarageLeftWithoutBackOrPlayLeavesNoCarBehind) {
  struct Case {
    std::string next;
    size_t cars;
  };
  const std::vector<Case> cases = {{"CarSelectionScene", 0}, {"HomeScene", 0}, {"CarCustomizationScene", 1}, {"Level", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    if (&c != &cases.front()) {
      TearDown();
      SetUp();
    }
    engine::Ref<game::Car> garageCar = OpenWithTestCar().CarObj();
    ASSERT_TRUE(garageCar);
    game::SceneNodePtr node = game::MakeSceneNode(c.next, false);
    if (c.next == "CarCustomizationScene") node->data = "[" + TEST_CUSTOMIZATION + "]";
    _host->StartRoutine(game::SceneBuilder::LoadSceneAsync(node));
    ASSERT_TRUE(FramesUntil([&] {
      engine::Scene* now = game::SceneBuilder::CurrentScene();
      return !game::SceneBuilder::IsLoading() && now && now->Name() == c.next;
    }));
    Frames(30);
    std::vector<game::Car*> cars = engine::Runtime::FindObjectsOfType<game::Car>(true);
    EXPECT_EQ(cars.size(), c.cars);
    // Into the level the garage's own car is carried; another garage makes a car of its own.
    if (c.next == "Level") {
      EXPECT_TRUE(garageCar);
    } else {
      EXPECT_FALSE(garageCar);
    }
  }
}

}  // namespace
}  // namespace customization_test
