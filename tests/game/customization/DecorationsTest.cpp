#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/customization/CarDecorations.h"
#include "game/customization/PropsScreen.h"
#include "game/customization/WheelScreen.h"
#include "tests/game/customization/CustomizationFixture.h"

namespace customization_test {
namespace {

using game::CarCustomizationScene;
using game::CarDecorations;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DecorationsTest : public CustomizationTest {
 protected:
  static void WriteStored(const std::string& text) { std::ofstream(CarDecorations::Path()) << text; }

  engine::SceneObject& Icon(const std::string& slot) {
    engine::SceneObject* icon = Named(slot).Find("Icon");
    EXPECT_NE(icon, nullptr) << slot;
    return *icon;
  }
  // The catalogue id of the prop in a slot of the props list.
  static int32_t PropIdOf(int slot) {
    return Find<game::PropsScreen>().PropsUIContainers().at(slot - 1)->curPropsInfo->id;
  }
  static std::vector<game::PlacedProp*> Props(CarCustomizationScene& scene) {
    return scene.CarUIManager()->PlacedProps();
  }
  static const engine::Sprite* WheelPicture(engine::SceneObject* wheel) {
    return wheel->GetComponentInChildren<engine::SpriteRenderer>(true)->sprite.get();
  }
  static int FramesOf(float seconds) { return static_cast<int>(seconds * 60) + 2; }
};

TEST_F(DecorationsTest, AStoredFileThatCannotBeUsedGivesAPlainCarALogLineAndIsKeptAside) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file at all
  };
  const std::vector<Case> cases = {
      {"missing", nullptr},
      {"cut short", R"({"version": 1, "cars": {"9": {"props": [{"id": 2, "x": 0.)"},
      {"older version", R"({"version": 0, "cars": {"9": {"props": [{"id": 2, "x": 0, "y": 1}]}}})"},
      {"not ours", R"([1, 2, 3])"},
      {"no cars", R"({"version": 1, "cars": [1]})"},
  };
  const CarDecorations::Car dressed{{{2, {0.5f, 1.0f}}}, 3, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove(CarDecorations::Path(), ec);
    fs::remove(CarDecorations::Path() + ".corrupt", ec);
    if (c.text) WriteStored(c.text);
    log.Clear();
    EXPECT_TRUE(CarDecorations::Load(9).Plain());
    EXPECT_TRUE(log.Contains("the car starts plain") || log.Contains("the cars start plain"));
    // Nothing the child made is destroyed by the next save: the unusable file stays beside it.
    if (c.text) {
      EXPECT_EQ(ReadText(CarDecorations::Path() + ".corrupt"), c.text);
    }
    ASSERT_TRUE(CarDecorations::Store(9, dressed));
    EXPECT_EQ(CarDecorations::Load(9), dressed);
  }
}

TEST_F(DecorationsTest, EachCarKeepsItsOwnEntryAndEntriesThatMakeNoSenseAreLeftOut) {
  const CarDecorations::Car red{{{2, {-0.5f, 0.75f}}, {5, {1.25f, 0.5f}}}, 3, 4};
  const CarDecorations::Car blue{{}, 1, 1};
  ASSERT_TRUE(CarDecorations::Store(1, red));
  ASSERT_TRUE(CarDecorations::Store(2, blue));
  EXPECT_EQ(CarDecorations::Load(1), red);
  EXPECT_EQ(CarDecorations::Load(2), blue);
  EXPECT_TRUE(CarDecorations::Load(3).Plain());
  // A car made plain again has no entry; the others stay.
  ASSERT_TRUE(CarDecorations::Store(1, {}));
  EXPECT_TRUE(CarDecorations::Load(1).Plain());
  EXPECT_EQ(CarDecorations::Load(2), blue);

  WriteStored(R"({"version": 1, "cars": {"4": {"props": [{"id": 2, "x": "left", "y": 1}, {"id": 0, "x": 1, "y": 1},
                  {"id": 6, "x": 0.5, "y": 0.25}, 7], "frontWheel": "big", "backWheel": 2}}})");
  EXPECT_EQ(CarDecorations::Load(4), (CarDecorations::Car{{{6, {0.5f, 0.25f}}}, 0, 2}));
}

TEST_F(DecorationsTest, PropsAndWheelDesignsComeBackOnTheNextVisit) {
  CarCustomizationScene& scene = OpenWithTestCar();
  Tap(Named("PropsTab"));
  Drag(ScreenOf(Icon("PropSlot 2")), ScreenOfWorld(scene, {-1.0f, 0.4f}));
  Tap(Icon("PropSlot 3"));
  ASSERT_EQ(Props(scene).size(), 2u);
  std::vector<engine::Vec3> places;
  for (game::PlacedProp* p : Props(scene)) places.push_back(p->GetTransform().localPosition());
  Tap(Named("WheelTab"));
  engine::SceneObject* front = scene.CarUIManager()->FrontWheel();
  engine::SceneObject* back = scene.CarUIManager()->BackWheel();
  const engine::Sprite* plainBack = WheelPicture(back);
  engine::Vec2 from = ScreenOf(Icon("WheelSlot 3"));
  Press(from);
  MoveTo(from, ScreenOf(*front));
  MoveTo(ScreenOf(*front), ScreenOf(*front), 2);
  Release(ScreenOf(*front));
  const engine::Sprite* design = WheelPicture(front);
  ASSERT_NE(design, plainBack);

  scene.OnBack();
  Frames(1);
  CarCustomizationScene& again = OpenWithTestCar();
  ASSERT_EQ(Props(again).size(), 2u);
  EXPECT_EQ(Props(again)[0]->id, PropIdOf(2));
  EXPECT_EQ(Props(again)[1]->id, PropIdOf(3));
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_NEAR(Props(again)[i]->GetTransform().localPosition().x, places[i].x, 1e-4f);
    EXPECT_NEAR(Props(again)[i]->GetTransform().localPosition().y, places[i].y, 1e-4f);
  }
  EXPECT_EQ(WheelPicture(again.CarUIManager()->FrontWheel()), design);
  EXPECT_EQ(WheelPicture(again.CarUIManager()->BackWheel()), plainBack);
  EXPECT_TRUE(log.Contains("comes back with 2 props"));
}

TEST_F(DecorationsTest, APropOnTheCarMovesComesOffAndASecondOfItsKindTakesItsPlace) {
  CarCustomizationScene& scene = OpenWithTestCar();
  Tap(Named("PropsTab"));
  const engine::Vec2 a{-1.2f, 0.3f}, b{0.9f, 0.5f}, c{0.0f, 0.2f};
  Drag(ScreenOf(Icon("PropSlot 2")), ScreenOfWorld(scene, a));
  Drag(ScreenOf(Icon("PropSlot 2")), ScreenOfWorld(scene, b));
  // The second crown takes the first one's place: one crown, where it was dropped last.
  ASSERT_EQ(Props(scene).size(), 1u);
  EXPECT_NEAR(Props(scene)[0]->GetTransform().position().x, b.x, 0.05f);

  // Picked up again on the car, it moves with the finger and stays where it is let go.
  Drag(ScreenOfWorld(scene, b), ScreenOfWorld(scene, c));
  ASSERT_EQ(Props(scene).size(), 1u);
  engine::SceneObject& crown = Props(scene)[0]->Owner();
  EXPECT_NEAR(crown.GetTransform().position().x, c.x, 0.05f);
  EXPECT_NEAR(crown.GetTransform().position().y, c.y, 0.05f);
  ASSERT_EQ(CarDecorations::Load(9).props.size(), 1u);
  EXPECT_NEAR(CarDecorations::Load(9).props[0].place.x, crown.GetTransform().localPosition().x, 1e-4f);

  // A tap on the props tab where it lies over the crown only switches the tab (to the same one).
  engine::Vec2 tab = ScreenOf(Named("PropsTab"));
  engine::Vec3 overTab = scene.gameCamera->ScreenToWorldPoint({tab.x, tab.y, 10});
  crown.GetTransform().SetPosition({overTab.x, overTab.y, 0});
  Tap(Named("PropsTab"));
  ASSERT_EQ(Props(scene).size(), 1u);
  EXPECT_NEAR(crown.GetTransform().position().x, overTab.x, 1e-3f);
  crown.GetTransform().SetPosition({c.x, c.y, 0});

  // Dragged off the car, it leaves the car and flies back to its slot, then is gone.
  engine::Ref<engine::SceneObject> flying(&crown);
  engine::SceneObject& slot = Icon("PropSlot 2");
  engine::Vec2 off = ScreenOfWorld(scene, {-3.8f, 1.0f});
  Drag(ScreenOfWorld(scene, c), off);
  EXPECT_TRUE(Props(scene).empty());
  EXPECT_TRUE(CarDecorations::Load(9).Plain());
  ASSERT_TRUE(flying);
  float start = (ScreenOf(*flying) - ScreenOf(slot)).Length();
  Frames(FramesOf(game::PropsScreen::FLY_BACK_SECONDS) / 2);
  ASSERT_TRUE(flying);
  EXPECT_LT((ScreenOf(*flying) - ScreenOf(slot)).Length(), start);
  Frames(FramesOf(game::PropsScreen::FLY_BACK_SECONDS));
  EXPECT_FALSE(flying);

  // A new prop let go away from the car flies back too, and its icon shows again when it lands.
  auto* icon = Icon("PropSlot 4").GetComponent<engine::CanvasGroup>();
  Drag(ScreenOf(Icon("PropSlot 4")), off);
  EXPECT_EQ(icon->alpha, 0);
  Frames(FramesOf(game::PropsScreen::FLY_BACK_SECONDS));
  EXPECT_EQ(icon->alpha, 1);
  EXPECT_TRUE(Props(scene).empty());
}

TEST_F(DecorationsTest, ATapOnAListItemPutsItOnTheCar) {
  CarCustomizationScene& scene = OpenWithTestCar();
  game::CarUIManager& car = *scene.CarUIManager();
  engine::SpriteRenderer& body = *scene.CarObj()->carBodyRenderer;
  engine::Bounds bodyBounds = body.GetBounds();

  // A prop sits on the roof, above the body's middle.
  Tap(Named("PropsTab"));
  Tap(Icon("PropSlot 2"));
  ASSERT_EQ(Props(scene).size(), 1u);
  engine::Vec3 prop = Props(scene)[0]->GetTransform().position();
  EXPECT_NEAR(prop.x, bodyBounds.center.x, 0.05f);
  EXPECT_GT(prop.y, car.RoofPoint().y);
  EXPECT_LT(car.RoofPoint().y, bodyBounds.max().y + 1e-4f);
  EXPECT_GT(car.RoofPoint().y, bodyBounds.center.y);

  // A second kind of prop tapped on goes beside the first, not on top of it.
  Tap(Icon("PropSlot 3"));
  ASSERT_EQ(Props(scene).size(), 2u);
  engine::Bounds first = Props(scene)[0]->Owner().GetComponentInChildren<engine::SpriteRenderer>()->GetBounds();
  engine::Bounds second = Props(scene)[1]->Owner().GetComponentInChildren<engine::SpriteRenderer>()->GetBounds();
  EXPECT_GE(std::fabs(first.center.x - second.center.x), (first.extents.x + second.extents.x) * 0.8f);

  // A sticker lands on the door.
  Tap(Named("StickerTab"));
  ASSERT_EQ(PaintedPixels(*scene.CarBodyPaintable()), 0);
  Tap(Icon("StickerSlot 1"));
  Frames(1);
  EXPECT_GT(PaintedPixels(*scene.CarBodyPaintable()), 0);

  // A wheel design goes on both wheels.
  Tap(Named("WheelTab"));
  Tap(Icon("WheelSlot 3"));
  const engine::Sprite* design =
      Find<game::WheelScreen>().WheelUIContainers().at(2)->WheelInfo()->actualWheelSprite.get();
  EXPECT_EQ(WheelPicture(car.FrontWheel()), design);
  EXPECT_EQ(WheelPicture(car.BackWheel()), design);
  EXPECT_EQ(CarDecorations::Load(9).frontWheel, CarDecorations::Load(9).backWheel);
  EXPECT_NE(CarDecorations::Load(9).frontWheel, 0);
}

}  // namespace
}  // namespace customization_test
