// The two distance courses as the game ships them look and drive differently: the mountain climbs more
// steeply than the hills, has a deep valley and a jump (a lip the ground drops away from), and lies
// under its own ground pictures and a backdrop of its own, so a child sees they are somewhere new.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/RigidBody2D.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Preferences.h"
#include "game/driving/Car.h"
#include "game/driving/CarRecovery.h"
#include "game/driving/GameManagers.h"
#include "game/driving/Parallax.h"
#include "game/driving/Road.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

struct Shape {
  float steepestClimb = 0;
  float deepestValley = 0;  // how far the ground dips below the lower of the heights on either side
  float biggestDrop = 0;    // the most the ground falls within 5 units
  const engine::Texture2D* top = nullptr;
  const engine::Texture2D* fill = nullptr;
  int backdropLayers = 0;
};

class DistanceCourseShapeTest : public ShippedCourseTest {
 protected:
  void SetUp() override {
    ShippedCourseTest::SetUp();
    engine::SceneManager::Get().Builds().Add({"HillsCourse", 60, "distance/scenes/HillsCourse.json"});
    engine::SceneManager::Get().Builds().Add({"MountainCourse", 61, "distance/scenes/MountainCourse.json"});
  }

  // The ground of the loaded course from the start to the winning distance, sampled every unit.
  static std::map<int, float> Ground() {
    std::map<int, float> ground;
    for (game::Road* road : engine::Runtime::FindObjectsOfType<game::Road>()) {
      const auto& p = road->points;
      for (size_t i = 1; i < p.size(); ++i)
        for (int x = static_cast<int>(std::ceil(p[i - 1].x)); x <= p[i].x; ++x)
          if (x >= 0 && x <= 3700 && p[i].x > p[i - 1].x)
            ground[x] = p[i - 1].y + (p[i].y - p[i - 1].y) * (x - p[i - 1].x) / (p[i].x - p[i - 1].x);
    }
    return ground;
  }
  static float Climb(std::map<int, float>& ground, int x) { return (ground[x + 4] - ground[x]) / 4; }

  Shape Measure(const std::string& course) {
    Shape s;
    engine::Preferences::SetInt("SelectedCar", 0);
    EXPECT_TRUE(engine::SceneManager::Get().LoadScene(course));
    Frames(3);
    for (game::Road* road : engine::Runtime::FindObjectsOfType<game::Road>()) {
      s.top = road->topTexture.get();
      s.fill = road->fillTexture.get();
    }
    std::map<int, float> ground = Ground();
    EXPECT_EQ(ground.size(), 3701u) << course;
    auto at = [&](int x) { return ground.count(x) ? ground[x] : 0.0f; };
    for (int x = 0; x + 4 <= 3700; ++x) s.steepestClimb = std::max(s.steepestClimb, Climb(ground, x));
    for (int x = 0; x + 5 <= 3700; ++x) s.biggestDrop = std::max(s.biggestDrop, at(x) - at(x + 5));
    for (int x = 150; x + 150 <= 3700; ++x) {
      float left = 0, right = 0;
      for (int d = 1; d <= 150; ++d) {
        left = std::max(left, at(x - d));
        right = std::max(right, at(x + d));
      }
      s.deepestValley = std::max(s.deepestValley, std::min(left, right) - at(x));
    }
    s.backdropLayers = static_cast<int>(engine::Runtime::FindObjectsOfType<game::Parallax>().size());
    return s;
  }
};

TEST_F(DistanceCourseShapeTest, TheMountainHasItsOwnClimbsValleyJumpAndPictures) {
  Shape hills = Measure("HillsCourse");
  Shape mountain = Measure("MountainCourse");
  EXPECT_GT(mountain.steepestClimb, hills.steepestClimb + 0.1f)
      << "climbs " << mountain.steepestClimb << " against " << hills.steepestClimb;
  EXPECT_GT(mountain.deepestValley, 12) << "valley";
  EXPECT_LT(hills.deepestValley, 8) << "valley";
  EXPECT_GT(mountain.biggestDrop, 4) << "jump";
  EXPECT_LT(hills.biggestDrop, 2) << "jump";
  ASSERT_TRUE(mountain.top && hills.top && mountain.fill && hills.fill);
  EXPECT_NE(mountain.top, hills.top);
  EXPECT_NE(mountain.fill, hills.fill);
  EXPECT_GT(mountain.backdropLayers, hills.backdropLayers);
}

// A child who stops on the steepest climb of a course and holds the gas gets going again with every car,
// without being lifted back: no climb of either course needs a run-up.
TEST_F(DistanceCourseShapeTest, EveryCarClimbsTheSteepestPlacesOfEachCourseFromAStandstill) {
  for (const char* course : {"HillsCourse", "MountainCourse"}) {
    for (int car = 0; car < 4; ++car) {
      engine::Preferences::DeleteAll();
      engine::Preferences::SetInt("SelectedCar", car);
      ASSERT_TRUE(engine::SceneManager::Get().LoadScene(course));
      Frames(3);
      std::map<int, float> ground = Ground();
      // The three steepest places, each a climb of its own (40 units apart), past the flat start.
      std::vector<int> steepest;
      for (int x = 40; x + 4 <= 3650; ++x) steepest.push_back(x);
      std::sort(steepest.begin(), steepest.end(), [&](int a, int b) { return Climb(ground, a) > Climb(ground, b); });
      std::vector<int> places;
      for (int x : steepest)
        if (places.size() < 3 && std::all_of(places.begin(), places.end(), [x](int p) { return std::abs(p - x) > 40; }))
          places.push_back(x);
      game::Car* driven = engine::Runtime::FindObjectOfType<game::Car>();
      auto* manager = engine::Runtime::FindObjectOfType<game::GameManagers>();
      auto* recovery = engine::Runtime::FindObjectOfType<game::CarRecovery>();
      ASSERT_TRUE(driven && manager && recovery);
      engine::RigidBody2D* body = recovery->GetComponent<engine::RigidBody2D>();
      for (int x : places) {
        SCOPED_TRACE(std::string(course) + " car " + std::to_string(car) + " at " + std::to_string(x) + ", climb " +
                     std::to_string(Climb(ground, x)));
        manager->TotalFuel = 100;
        driven->PlaceAt({x + 1.0f, std::max(ground[x], ground[x + 2]) + 1.6f, driven->GetTransform().position().z});
        Frames(30);  // settled on its wheels, at rest
        const int lifts = recovery->Recoveries();
        const float from = body->Position().x;
        Key(engine::Key::Right, true);
        Frames(60 * 5);
        Key(engine::Key::Right, false);
        EXPECT_GT(body->Position().x - from, 6) << "the car did not get up the climb";
        EXPECT_EQ(recovery->Recoveries(), lifts) << "the car had to be lifted back";
      }
    }
  }
}

}  // namespace
}  // namespace driving_test
