#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/scenes/CarData.h"
#include "game/scenes/CarSelectScene.h"
#include "tests/game/scenes/MenuSceneFixture.h"

namespace scenes_test {

// The probe collects in its static list the nodes that reach the next scene. This stands before
// the unnamed namespace because Describe has to be defined in a namespace that encloses the probe.
DD_REGISTER_COMPONENT(NextSceneProbe)
void NextSceneProbe::Describe(engine::TypeBuilder<NextSceneProbe>&) {}

namespace {

using game::CarSelectScene;

class CarSelectSceneTest : public MenuSceneTest {
 protected:
  // The scene opened on its own, as the app's --scene does: it prepares itself.
  CarSelectScene& OpenDirectly() {
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
    EXPECT_TRUE(engine::SceneManager::Get().LoadScene("CarSelectionScene"));
    CarSelectScene* scene = engine::Runtime::FindObjectOfType<CarSelectScene>();
    // The cells appear only after their template has loaded, so frames run until the first one is
    // there.
    EXPECT_TRUE(FramesUntil([&] { return !scene->CarHolders().empty(); }, 600));
    return *scene;
  }
  // Prepares the scene again with other cars (the cell template is loaded by then).
  void Prepare(CarSelectScene& scene, std::vector<game::CarDetail> cars) {
    // The list is replaced before the routine starts, because the routine builds the cells and
    // bars from it. One frame is enough only with the template loaded, so OpenDirectly has to come
    // first.
    scene.carDetails = std::move(cars);
    scene.StartRoutine(scene.OnSceneLoaded(game::MakeSceneNode("CarSelectionScene", false)));
    Frames(1);
  }
  // A stat left out is 0, which still lights one segment of its bar.
  static game::CarDetail Car(float speed, float acceleration = 0, float handling = 0, float strength = 0) {
    game::CarDetail c;
    c.speed = speed;
    c.acceleration = acceleration;
    c.handling = handling;
    c.strength = strength;
    return c;
  }
  // Each child of the bar is a segment whose first child is its lit part; counting the active ones
  // gives the length shown.
  static int Lit(const engine::Ref<engine::RectTransform>& bar) {
    int lit = 0;
    for (int i = 0; i < bar->Owner().ChildCount(); ++i)
      if (bar->Owner().GetChild(i).GetChild(0).ActiveSelf()) ++lit;
    return lit;
  }
  // 0 at the first car and one canvas width further to the left, so more negative, for each car
  // after it.
  static float StripX(CarSelectScene& s) { return s.carHolderTransform->anchoredPosition().x; }
};

TEST_F(CarSelectSceneTest, BuildsOneCellPerCarAtTheFirstCarWithOnlyTheNextArrow) {
  CarSelectScene& scene = OpenDirectly();
  ASSERT_EQ(scene.CarHolders().size(), scene.carDetails.size());
  ASSERT_GE(scene.carDetails.size(), 3u);
  float canvasWidth = scene.canvasTransform->rect().width;
  for (size_t i = 0; i < scene.CarHolders().size(); ++i) {
    const engine::UIImage& cell = *scene.CarHolders()[i];
    EXPECT_EQ(cell.sprite, scene.carDetails[i].displaySprite);
    EXPECT_NE(cell.sprite, nullptr);
    // Cells as wide as the canvas are what let the strip rest at minus the width times the car's
    // index.
    EXPECT_FLOAT_EQ(cell.rectTransform().rect().width, canvasWidth);
    EXPECT_FLOAT_EQ(cell.rectTransform().rect().height, scene.carHolderTransform->rect().height);
    EXPECT_EQ(cell.Owner().Parent(), &scene.carHolderTransform->Owner());
  }
  EXPECT_EQ(scene.CurrentCar(), 0);
  EXPECT_FLOAT_EQ(StripX(scene), 0);
  EXPECT_FALSE(scene.prevButton->Owner().ActiveSelf());
  EXPECT_TRUE(scene.nextButton->Owner().ActiveSelf());
  // The strip's layout puts the second cell one canvas width to the right of the first.
  Frames(1);
  float x0 = scene.CarHolders()[0]->rectTransform().WorldCorners()[0].x;
  float x1 = scene.CarHolders()[1]->rectTransform().WorldCorners()[0].x;
  float x0r = scene.CarHolders()[0]->rectTransform().WorldCorners()[2].x;
  // The right side is the first cell's own width, measured from its corners, so both sides are in
  // world units and the canvas scale does not matter.
  EXPECT_NEAR(x1 - x0, x0r - x0, 1e-3f);
}

TEST_F(CarSelectSceneTest, StatBarsLightTheRoundedCountPlusOne) {
  // For 0.5, n is 5.5 rounded to 6, so segments 0 to 6 are lit, seven in all. For 1.5/11 the tie
  // 1.5 goes up to 2 and for 2.5/11 the tie 2.5 goes down to 2, so both light three. A stat of 1
  // gives n = 11, which would be twelve but stops at eleven.
  struct Case {
    float stat;
    int lit;
  };
  // n = stat x 11 rounded half to even; segments 0..n are lit, at most all eleven.
  const std::vector<Case> cases = {{0.0f, 1},  {0.5f, 7},         {10.0f / 11.0f, 11}, {1.0f, 11},
                                   {0.05f, 2}, {1.5f / 11.0f, 3}, {2.5f / 11.0f, 3},   {0.3f, 4}};
  CarSelectScene& scene = OpenDirectly();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stat);
    // Each bar shows its own stat.
    Prepare(scene, {Car(c.stat, 0.0f, 1.0f, c.stat)});
    EXPECT_EQ(Lit(scene.speedBar), c.lit);
    // Acceleration stays at 0 and handling at 1 in all cases, so a bar that showed another bar's
    // stat would stand out.
    EXPECT_EQ(Lit(scene.accelerationBar), 1);
    EXPECT_EQ(Lit(scene.handlingBar), 11);
    EXPECT_EQ(Lit(scene.strengthBar), c.lit);
  }
}

TEST_F(CarSelectSceneTest, OneCarHidesBothArrowsAndShowsThatCar) {
  CarSelectScene& scene = OpenDirectly();
  Prepare(scene, {Car(0.5f, 1.0f, 0.0f, 0.5f)});
  EXPECT_EQ(scene.CarHolders().size(), 1u);
  // Counts the objects as well as the list: the cells of the earlier cars must be gone from the
  // strip itself.
  EXPECT_EQ(scene.carHolderTransform->Owner().ChildCount(), 1);
  // The only car is both first and last, so neither direction has anywhere to go.
  EXPECT_FALSE(scene.prevButton->Owner().ActiveSelf());
  EXPECT_FALSE(scene.nextButton->Owner().ActiveSelf());
  EXPECT_EQ(Lit(scene.speedBar), 7);
  EXPECT_EQ(Lit(scene.accelerationBar), 11);
}

TEST_F(CarSelectSceneTest, StripEasesTowardsTheNextCarAndSnapsWithinAQuarterUnit) {
  CarSelectScene& scene = OpenDirectly();
  const float target = -scene.canvasTransform->rect().width;
  scene.nextButton->Press();
  // The index changes with the press, before the strip has moved.
  EXPECT_EQ(scene.CurrentCar(), 1);
  EXPECT_TRUE(scene.ButtonPressed());
  EXPECT_TRUE(scene.prevButton->Owner().ActiveSelf());

  // Each frame takes the same share of the distance left (frame time x 5), until the snap.
  std::vector<float> xs{StripX(scene)};
  // The limit on samples ends the loop if the strip never comes to rest; the check below then
  // fails instead of the test hanging.
  while (scene.ButtonPressed() && xs.size() < 400) {
    Frames(1);
    xs.push_back(StripX(scene));
  }
  ASSERT_FALSE(scene.ButtonPressed());
  // Also makes sure that the samples counted back from the end below exist.
  ASSERT_GT(xs.size(), 10u);
  // Exact equality holds because the last step sets the target itself; easing alone would only
  // come closer and closer.
  EXPECT_EQ(xs.back(), target);
  // The share of the distance that is left after a frame. With a rate of 5, a frame of 0.02 s
  // would keep 1 - 0.02 x 5 = 0.9 of it.
  const float keep = 1.0f - FRAME * CarSelectScene::SLIDE_RATE;
  // Stops before the last sample, as the frame of the snap covers all that is left rather than its
  // usual share.
  for (size_t i = 1; i + 1 < xs.size(); ++i) {
    float before = target - xs[i - 1];
    float after = target - xs[i];
    // The tolerance grows with the distance, and the small fixed part covers float rounding close
    // to the target.
    EXPECT_NEAR(after, before * keep, std::fabs(before) * 1e-3f + 1e-4f) << "frame " << i;
  }
  // The snap comes on the first frame that starts within 0.25 of the target, not earlier.
  EXPECT_GT(std::fabs(target - xs[xs.size() - 3]), CarSelectScene::SNAP_DISTANCE);
  // The last sample is the target itself, so the one before it is where the snapping frame
  // started, and the one before that is where the frame ahead of it started.
  EXPECT_LE(std::fabs(target - xs[xs.size() - 2]), CarSelectScene::SNAP_DISTANCE);
}

// A quick second tap on an arrow is not lost: the strip goes on to the next car as soon as the first
// move has shown its car (within a tenth of a cell of it), not only once it rests.
TEST_F(CarSelectSceneTest, AQuickSecondArrowTapMovesOnOnceTheFirstCarHasShown) {
  CarSelectScene& scene = OpenDirectly();
  const float cell = scene.canvasTransform->rect().width;
  Tap("NextButton");
  Frames(3);
  Tap("NextButton");
  EXPECT_EQ(scene.CurrentCar(), 1);  // the first car of the move is shown first
  int frames = 0;
  while (scene.CurrentCar() == 1 && frames < 400) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(scene.CurrentCar(), 2);
  // Well before the 1.7 s the strip takes to rest, and once the first car was nearly in place.
  EXPECT_LT(frames, 60);
  EXPECT_LE(std::fabs(StripX(scene) + cell), CarSelectScene::SHOWN_SHARE * cell + cell * 0.1f);
  ASSERT_TRUE(FramesUntil([&] { return !scene.ButtonPressed(); }, 400));
  EXPECT_EQ(StripX(scene), -cell * 2);

  // Taps on both arrows in a row: the last one counts, once.
  Tap("NextButton");
  Tap("PrevButton");
  ASSERT_TRUE(FramesUntil([&] { return !scene.ButtonPressed(); }, 400));
  EXPECT_EQ(scene.CurrentCar(), 2);
  Tap("PrevButton");
  ASSERT_TRUE(FramesUntil([&] { return !scene.ButtonPressed(); }, 400));
  Tap("NextButton");
  ASSERT_TRUE(FramesUntil([&] { return !scene.ButtonPressed(); }, 400));
  EXPECT_EQ(scene.CurrentCar(), 2);

  // Once it rests, the arrows work again, up to the last car, whose next arrow is hidden.
  int last = static_cast<int>(scene.carDetails.size()) - 1;
  while (scene.CurrentCar() < last) {
    Tap("NextButton");
    ASSERT_TRUE(FramesUntil([&] { return !scene.ButtonPressed(); }, 400));
  }
  EXPECT_FALSE(scene.nextButton->Owner().ActiveSelf());
  EXPECT_TRUE(scene.prevButton->Owner().ActiveSelf());
  EXPECT_EQ(StripX(scene), -cell * static_cast<float>(last));
}

// A swipe across the car changes it as the arrows do; a tap on it, or a short or mostly upward drag,
// does nothing.
TEST_F(CarSelectSceneTest, ASwipeAcrossTheCarChangesItAndATapDoesNot) {
  CarSelectScene& scene = OpenDirectly();
  const engine::Vec2 car{320, 240};  // the middle of the strip, on a 640 x 360 screen
  struct Case {
    const char* what;
    engine::Vec2 by;
    int car;
  };
  for (Case c : {Case{"tap", {0, 0}, 0}, Case{"short drag", {-20, 0}, 0}, Case{"drag upwards", {-60, 90}, 0},
                 Case{"swipe right at the first car", {200, 0}, 0}, Case{"swipe left", {-200, 10}, 1},
                 Case{"swipe left again", {-120, -5}, 2}, Case{"swipe right", {150, 0}, 1}}) {
    SCOPED_TRACE(c.what);
    if (c.by.x == 0 && c.by.y == 0) {
      TapAt(car);
    } else {
      Swipe(car, car + c.by);
    }
    ASSERT_TRUE(FramesUntil([&] { return !scene.ButtonPressed(); }, 400));
    EXPECT_EQ(scene.CurrentCar(), c.car);
    EXPECT_EQ(StripX(scene), -scene.canvasTransform->rect().width * static_cast<float>(c.car));
    EXPECT_EQ(game::SceneBuilder::sceneStack().size(), 0u);
  }
}

TEST_F(CarSelectSceneTest, StartPushesThisSceneOnceAndHandsTheCarsGuidOnHoweverOftenItIsTapped) {
  StartAtHome();
  GoTo("CarSelectionScene");
  CarSelectScene* scene = engine::Runtime::FindObjectOfType<CarSelectScene>();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->CarHolders().size(), scene->carDetails.size());
  Tap("NextButton");
  ASSERT_TRUE(FramesUntil([&] { return !scene->ButtonPressed(); }, 400));
  const std::string guid = scene->carDetails[1].carCustomizationDataRef.guid;
  ASSERT_EQ(guid.size(), 32u);

  for (int i = 0; i < 3; ++i) Tap("StartButton");
  ASSERT_EQ(game::SceneBuilder::sceneStack().size(), 2u);
  EXPECT_EQ(game::SceneBuilder::sceneStack().top()->sceneId, "CarSelectionScene");

  ASSERT_TRUE(FramesUntil([] { return NextSceneProbe::received.size() == 1 && Settled(); }, 1500));
  Frames(4 * 60);
  ASSERT_EQ(NextSceneProbe::received.size(), 1u);
  const auto& node = NextSceneProbe::received.front();
  EXPECT_EQ(node->sceneId, "CarCustomizationScene");
  EXPECT_FALSE(node->isAddressable);
  ASSERT_TRUE(node->data.is_string());
  EXPECT_EQ(node->data.get<std::string>(), guid);
  EXPECT_EQ(game::SceneBuilder::sceneStack().size(), 2u);
}

TEST_F(CarSelectSceneTest, ComingBackShowsTheCarLastChosen) {
  StartAtHome();
  GoTo("CarSelectionScene");
  CarSelectScene* scene = engine::Runtime::FindObjectOfType<CarSelectScene>();
  Tap("NextButton");
  ASSERT_TRUE(FramesUntil([&] { return !scene->ButtonPressed(); }, 400));
  Tap("NextButton");
  ASSERT_TRUE(FramesUntil([&] { return !scene->ButtonPressed(); }, 400));
  Tap("StartButton");
  ASSERT_TRUE(FramesUntil([] { return NextSceneProbe::received.size() == 1 && Settled(); }, 900));
  EXPECT_EQ(engine::Preferences::GetInt(CarSelectScene::SELECTED_CAR_KEY), 2);

  PressBack();
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "CarSelectionScene" && Settled(); }));
  scene = engine::Runtime::FindObjectOfType<CarSelectScene>();
  EXPECT_EQ(scene->CurrentCar(), 2);
  EXPECT_EQ(StripX(*scene), -scene->canvasTransform->rect().width * 2);  // in place, not sliding there
  EXPECT_FALSE(scene->ButtonPressed());
  EXPECT_EQ(scene->CarHolders().size(), scene->carDetails.size());
  EXPECT_TRUE(scene->prevButton->Owner().ActiveSelf());
  EXPECT_EQ(Lit(scene->speedBar), std::min(11, CarSelectScene::LitSegment(scene->carDetails[2].speed) + 1));

  // A stored choice beyond the list (a car taken out since) shows the last car.
  engine::Preferences::SetInt(CarSelectScene::SELECTED_CAR_KEY, 40);
  Prepare(*scene, scene->carDetails);
  EXPECT_EQ(scene->CurrentCar(), static_cast<int>(scene->carDetails.size()) - 1);
}

TEST_F(CarSelectSceneTest, MissingCellTemplateIsLoggedAndLeavesAnEmptyStripWithoutArrows) {
  ASSERT_TRUE(engine::SceneManager::Get().LoadSceneFile(std::string(DD_FIXTURES) + "/CarSelectionWithoutCells.json",
                                                        "CarSelectionScene"));
  CarSelectScene* scene = engine::Runtime::FindObjectOfType<CarSelectScene>();
  // OpenDirectly cannot be used here, as it waits for cells that never come; a fixed number of
  // frames lets the load fail instead.
  Frames(10);
  EXPECT_TRUE(log.Contains("0123456789abcdef0123456789abcdef"));
  EXPECT_TRUE(scene->CarHolders().empty());
  EXPECT_EQ(scene->carHolderTransform->Owner().ChildCount(), 0);
  EXPECT_FALSE(scene->prevButton->Owner().ActiveSelf());
  EXPECT_FALSE(scene->nextButton->Owner().ActiveSelf());
  // The stat board still shows the first car of the list.
  EXPECT_EQ(Lit(scene->speedBar), 7);
}

TEST_F(CarSelectSceneTest, EveryCarModelsDataLoadsWithItsOwnValues) {
  std::vector<std::string> addresses;
  // Collects the catalog entries whose file path begins with the data folder; rfind with position
  // 0 tests only the start of the path.
  for (const auto& entry : engine::AssetStore::Get().Catalog().Entries())
    if (entry.file.rfind("menus/data/", 0) == 0) addresses.push_back(entry.address);
  // Without this an empty list would pass, since the loop below would have nothing to check.
  ASSERT_GE(addresses.size(), 3u);
  std::vector<float> maxSpeeds;
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    auto load = engine::AssetStore::Get().Load<game::CarData>(address);
    ASSERT_TRUE(FramesUntil([&] { return load->IsDone(); }, 600));
    ASSERT_NE(load->Result(), nullptr);
    maxSpeeds.push_back(load->Result()->maxSpeed);
  }
  // Each model drives differently from the others.
  std::sort(maxSpeeds.begin(), maxSpeeds.end());
  // Sorting puts equal speeds next to each other, and unique returns the end only if it found no
  // such pair.
  EXPECT_EQ(std::unique(maxSpeeds.begin(), maxSpeeds.end()), maxSpeeds.end());
}

}  // namespace
}  // namespace scenes_test
