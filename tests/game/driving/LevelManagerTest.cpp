// The level manager: the one way the game state changes and how the change is broadcast, the load
// sequence over the course markers and obstacle spawn points, the completion slider and the back action.
#include <memory>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Slider.h"
#include "game/driving/LapPoint.h"
#include "game/driving/Obstacles.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

using game::GameState;

// Records the broadcasts it hears; it can answer one state with another, as the car does.
class StateListener : public engine::Behaviour {
 public:
  std::vector<GameState> heard;
  // The NONE defaults never trigger an answer by themselves, because Hear() looks at answers
  // first.
  GameState answerTo = GameState::NONE;
  GameState answer = GameState::NONE;
  bool answers = false;
  // Listeners are called in the order they were enabled, and the tests on nested changes depend on
  // that.
  void OnEnabled() override { game::LevelManager::OnGameStateChange.Add(this, &StateListener::Hear); }
  void OnDisabled() override { game::LevelManager::OnGameStateChange.Remove(this, &StateListener::Hear); }
  void Hear(GameState s) {
    heard.push_back(s);
    // This runs inside the broadcast that is being heard, so it starts a second one before the
    // first has finished. The state is recorded beforehand, which keeps a listener's own list in
    // the order LOADGAME, CARDRIVE.
    if (answers && s == answerTo) game::LevelManager::Instance()->ChangeGameState(answer);
  }
};

// Builds a course piece by piece under a sleeping manager. The usual order is markers and fields
// first, then Build() to wake it, then Load() to run the load sequence.
class LevelManagerTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    // One test calls SetUp again on the same fixture. With the old pointer kept, Manager() would
    // hand out an object of the world already torn down.
    _manager = nullptr;
    level = nullptr;
  }
  // A manager with markers below it, built inactive; Build() wakes it.
  engine::SceneObject& Manager() {
    // Made on first use, so a test may begin with Marker(), Manager() or Build(). Until one of
    // them has run, level is null.
    if (!_manager) {
      _manager = &engine::SceneObject::Create("Level");
      _manager->SetActive(false);
      level = &_manager->AddComponent<game::LevelManager>();
    }
    return *_manager;
  }
  game::LapPoint& Marker(game::LapPointType type, float x, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = engine::SceneObject::Create("Marker", parent ? parent : &Manager());
    o.GetTransform().SetPosition({x, 0});
    o.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
    auto& marker = o.AddComponent<game::LapPoint>();
    marker.type = type;
    engine::SceneObject& spawn = engine::SceneObject::Create("Spawn", &o);
    // A world position three units above the marker: a start marker at x 10 gives the spawn point
    // {10, 3, 0}.
    spawn.GetTransform().SetPosition({x, 3});
    marker.carSpawnPos = &spawn.GetTransform();
    return marker;
  }
  void Build() { Manager().SetActive(true); }
  bool Load() {
    // The load sequence is a routine that goes on over several frames, so starting it is not
    // enough and the frames have to be run.
    level->StartRoutine(level->OnSceneLoaded(nullptr));
    // Leaving NONE is taken as the end of the load, so no state may be set before Load() is
    // called. The result is false if the time limit passes first.
    return LoadsUntil([] { return game::LevelManager::GameState() != GameState::NONE; });
  }
  game::LevelManager* level = nullptr;

 private:
  engine::SceneObject* _manager = nullptr;
};

TEST_F(LevelManagerTest, EveryChangeIsLoggedAndARepeatedStateReachesNoListener) {
  Build();
  auto& listener = engine::SceneObject::Create("Listener").AddComponent<StateListener>();
  level->ChangeGameState(GameState::CARDRIVE);
  level->ChangeGameState(GameState::CARDRIVE);
  level->ChangeGameState(GameState::ROLLERCOASTER);
  // The log line is written before the check for a repeat, so CARDRIVE is logged twice although
  // the listener hears it once.
  EXPECT_EQ(log.Count("Broadcast Game State CARDRIVE"), 2u);
  EXPECT_TRUE(log.Contains("Broadcast Game State ROLLERCOASTER"));
  EXPECT_EQ(listener.heard, (std::vector<GameState>{GameState::CARDRIVE, GameState::ROLLERCOASTER}));
  EXPECT_EQ(game::LevelManager::GameState(), GameState::ROLLERCOASTER);
}

TEST_F(LevelManagerTest, AListenerThatChangesTheStateAgainIsHeardFirstByTheListenersAfterIt) {
  Build();
  // The order of creation is the order of the calls: first, car, after.
  auto& first = engine::SceneObject::Create("First").AddComponent<StateListener>();
  auto& car = engine::SceneObject::Create("Car").AddComponent<StateListener>();
  car.answers = true;
  car.answerTo = GameState::LOADGAME;
  car.answer = GameState::CARDRIVE;
  auto& after = engine::SceneObject::Create("After").AddComponent<StateListener>();
  // The listeners first and car hear LOADGAME, and car answers with CARDRIVE. That inner broadcast
  // runs through all three, then the outer one resumes and gives LOADGAME to the last. A listener
  // can therefore be handed a value older than GameState().
  level->ChangeGameState(GameState::LOADGAME);
  EXPECT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);
  EXPECT_EQ(first.heard, (std::vector<GameState>{GameState::LOADGAME, GameState::CARDRIVE}));
  EXPECT_EQ(car.heard, (std::vector<GameState>{GameState::LOADGAME, GameState::CARDRIVE}));
  // The inner broadcast reaches everyone before the outer one goes on with its older value.
  EXPECT_EQ(after.heard, (std::vector<GameState>{GameState::CARDRIVE, GameState::LOADGAME}));
}

// A broadcast calls only the listeners that were registered when it started; one added on the way
// waits for the next change.
TEST_F(LevelManagerTest, AListenerAddedDuringABroadcastIsNotCalledByIt) {
  Build();
  auto& adder = engine::SceneObject::Create("Adder").AddComponent<StateListener>();
  StateListener* late = nullptr;
  int token = game::LevelManager::OnGameStateChange.Add([&](GameState) {
    // The null check makes this happen once, so the second change below creates no further
    // listener.
    if (!late) late = &engine::SceneObject::Create("Late").AddComponent<StateListener>();
  });
  level->ChangeGameState(GameState::CARDRIVE);
  ASSERT_NE(late, nullptr);
  EXPECT_TRUE(late->heard.empty());
  level->ChangeGameState(GameState::MINIGAME);
  EXPECT_EQ(late->heard, std::vector<GameState>{GameState::MINIGAME});
  EXPECT_EQ(adder.heard.size(), 2u);
  // The callback refers to locals of this test, while the event outlives them, so it has to go
  // before the test returns.
  game::LevelManager::OnGameStateChange.Remove(token);
}

TEST_F(LevelManagerTest, TheFirstStartAndEndInDepthFirstOrderMeasureTheCourse) {
  // The group is the manager's first child, so its marker comes before the START at -50. A search
  // level by level would find that one first.
  engine::SceneObject& group = engine::SceneObject::Create("Group", &Manager());
  game::LapPoint& first = Marker(game::LapPointType::START, 10, &group);  // depth first: before its uncle
  Marker(game::LapPointType::START, -50);
  Marker(game::LapPointType::MINIGAME, 60);
  game::LapPoint& end = Marker(game::LapPointType::END, 110);
  // A second END further on is kept in the list but not measured; with it the distance would be
  // 290.
  Marker(game::LapPointType::END, 300);
  Build();
  ASSERT_TRUE(Load());
  EXPECT_EQ(level->StartLapPoint(), &first);
  EXPECT_EQ(level->EndLapPoint(), &end);
  // From the first start at 10 to the first end at 110.
  EXPECT_EQ(level->TotalDistance(), 100);
  // The list holds the markers that were passed over too: both starts, both ends and the
  // mini-game.
  EXPECT_EQ(level->LapPoints().size(), 5u);
  EXPECT_EQ(level->GetCarSpawnPoint(), (engine::Vec3{10, 3, 0}));
}

// A missing start marker does not stop the load; the spawn point falls back to the zero vector.
TEST_F(LevelManagerTest, WithoutAStartMarkerTheCarStartsAtTheOrigin) {
  Marker(game::LapPointType::END, 110);
  Build();
  ASSERT_TRUE(Load());
  EXPECT_EQ(level->GetCarSpawnPoint(), engine::Vec3{});
}

TEST_F(LevelManagerTest, SpawnPointsAreFilledFromTheObstacleTemplatesOnePerPoint) {
  struct Case {
    int spawnPoints;
  };
  for (Case c : {Case{0}, Case{4}}) {
    SCOPED_TRACE(c.spawnPoints);
    // SetUp has already run once for the first case, so every case drops the old world and builds
    // a new one.
    TearDown();
    SetUp();
    // A fixed seed makes the random choices the same on every run.
    engine::Random::Seed(3);
    Marker(game::LapPointType::START, 0);
    Marker(game::LapPointType::END, 100);
    engine::SceneObject& holder = engine::SceneObject::Create("SpawnPoints", &Manager());
    for (int i = 0; i < c.spawnPoints; ++i)
      engine::SceneObject::Create("Point", &holder).GetTransform().SetPosition({20.0f * (i + 1), 1});
    level->obstacleSpawnPoints = &holder.GetTransform();
    // Plays the part of the car by answering LOADGAME, so the level goes on to CARDRIVE without a
    // real one.
    auto& car = engine::SceneObject::Create("Car").AddComponent<StateListener>();
    car.answers = true;
    car.answerTo = GameState::LOADGAME;
    car.answer = GameState::CARDRIVE;
    Build();
    ASSERT_TRUE(Load());
    EXPECT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);
    // The points themselves stay, and each gets its obstacle as a child. With no points the load
    // must still finish.
    EXPECT_EQ(holder.ChildCount(), c.spawnPoints);
    for (int i = 0; i < holder.ChildCount(); ++i) {
      engine::SceneObject& point = holder.GetChild(i);
      ASSERT_EQ(point.ChildCount(), 1);
      engine::SceneObject& obstacle = point.GetChild(0);
      EXPECT_NE(obstacle.GetComponent<game::Obstacles>(), nullptr);
      EXPECT_EQ(obstacle.GetTransform().position(), point.GetTransform().position());  // placed relative to it
    }
  }
}

TEST_F(LevelManagerTest, TheSliderShowsTheCarsWayAlongTheCourseOnlyWhileDriving) {
  Marker(game::LapPointType::START, 0);
  Marker(game::LapPointType::END, 100);
  engine::SceneObject& sliderObject = engine::SceneObject::Create("Slider");
  auto& slider = sliderObject.AddComponent<engine::Slider>();
  slider.SetMinValue(-1);  // wide enough to show what the manager writes
  slider.SetMaxValue(2);
  level->completionSlider = &slider;
  TestCar t = MakeCar({0, 3});
  // There is no road under the car, so gravity would pull it away from the positions set below.
  for (auto* b : {t.body, t.back, t.front}) b->SetGravityScale(0);
  t.Wake();
  Build();
  ASSERT_TRUE(Load());
  // Reached because the car itself answered LOADGAME.
  ASSERT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);
  struct Case {
    float x;
    GameState state;
    float shown;
  };
  // The value is the distance from the start divided by the course length: -10 / 100 gives -0.1
  // and 150 / 100 gives 1.5, so the manager does not clamp. At x 70 it would be 0.7, but outside
  // CARDRIVE the last value of 1.5 stays.
  const Case cases[] = {{-10, GameState::CARDRIVE, -0.1f},                                    // behind the start
                        {50, GameState::CARDRIVE, 0.5f},   {150, GameState::CARDRIVE, 1.5f},  // past the end
                        {70, GameState::MINIGAME, 1.5f},  // held while something else runs
                        {70, GameState::LIFT, 1.5f},       {70, GameState::ROLLERCOASTER, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    level->ChangeGameState(c.state);
    t.root->GetTransform().SetPosition({c.x, 3});
    Frames(1);
    EXPECT_NEAR(slider.value(), c.shown, 1e-3);
  }
  // The slider's own range clamps what it shows.
  slider.SetMinValue(0);
  slider.SetMaxValue(1);
  // The last row left the level in ROLLERCOASTER, where the slider is not updated.
  level->ChangeGameState(GameState::CARDRIVE);
  t.root->GetTransform().SetPosition({150, 3});
  Frames(1);
  EXPECT_EQ(slider.value(), 1);
}

TEST_F(LevelManagerTest, TheBackActionEndsTheLevelAndDestroysTheCar) {
  Marker(game::LapPointType::START, 0);
  Marker(game::LapPointType::END, 100);
  TestCar t = MakeCar({0, 3});
  t.Wake();
  // The reference turns empty when the object is destroyed; the plain pointer in t could not show
  // that.
  engine::Ref<engine::SceneObject> root = t.root;
  Build();
  ASSERT_TRUE(Load());
  ASSERT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);
  level->OnBack();
  EXPECT_EQ(game::LevelManager::GameState(), GameState::NONE);
  EXPECT_FALSE(root);  // at once, with its body and wheels
}

TEST_F(LevelManagerTest, TheEndOfAMiniGameReturnsToDriving) {
  Build();
  level->ChangeGameState(GameState::MINIGAME);
  // Null stands for the mini-game that ended: the return to driving does not depend on which one
  // it was.
  game::MiniGameScript::OnMiniGameEnded.Invoke(nullptr);
  EXPECT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);
}

TEST_F(LevelManagerTest, ASecondManagerGoesAndLeavesTheFirstInCharge) {
  Build();
  engine::SceneObject& second = engine::SceneObject::Create("Second");
  // Kept asleep until the reference is taken, since the second manager removes itself as soon as
  // it wakes.
  second.SetActive(false);
  second.AddComponent<game::LevelManager>();
  engine::Ref<engine::SceneObject> secondRef = &second;
  second.SetActive(true);
  // The whole object is gone, not only its manager component.
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(game::LevelManager::Instance(), level);
}

TEST_F(LevelManagerTest, ALevelOpenedWithoutACarDrivesItsDefaultCar) {
  std::string error;
  // Called for its side effect: it creates the manager, without which level would be null on the
  // next line.
  Manager();
  level->defaultCarPrefab = std::dynamic_pointer_cast<engine::ObjectTemplate>(
      engine::AssetStore::Get().LoadNow("driving/cars/RedCar.json", error));
  // The cast gives null both when the load failed and when the asset is not an object template;
  // error holds the loader's message.
  ASSERT_TRUE(level->defaultCarPrefab) << error;
  Marker(game::LapPointType::START, 40);
  Marker(game::LapPointType::END, 100);
  Build();
  // The car is there before Load() has run, so the manager creates it on waking and not during the
  // load sequence.
  auto cars = engine::Runtime::FindObjectsOfType<game::Car>();
  ASSERT_EQ(cars.size(), 1u);
  ASSERT_TRUE(Load());
  EXPECT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);  // the car took over
  // The load has put the car on the start marker's spawn point: x 40 and three units up.
  EXPECT_EQ(cars[0]->GetTransform().position(), (engine::Vec3{40, 3, 0}));
}

}  // namespace
}  // namespace driving_test
