// The two distance courses as the game ships them look and drive differently: the mountain climbs more
// steeply than the hills, has a deep valley and a jump (a lip the ground drops away from), and lies
// under its own ground pictures and a backdrop of its own, so a child sees they are somewhere new.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Preferences.h"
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

  Shape Measure(const std::string& course) {
    Shape s;
    engine::Preferences::SetInt("SelectedCar", 0);
    EXPECT_TRUE(engine::SceneManager::Get().LoadScene(course));
    Frames(3);
    // The ground from the start to the winning distance, sampled every unit.
    std::map<int, float> ground;
    for (game::Road* road : engine::Runtime::FindObjectsOfType<game::Road>()) {
      s.top = road->topTexture.get();
      s.fill = road->fillTexture.get();
      const auto& p = road->points;
      for (size_t i = 1; i < p.size(); ++i)
        for (int x = static_cast<int>(std::ceil(p[i - 1].x)); x <= p[i].x; ++x)
          if (x >= 0 && x <= 3700 && p[i].x > p[i - 1].x)
            ground[x] = p[i - 1].y + (p[i].y - p[i - 1].y) * (x - p[i - 1].x) / (p[i].x - p[i - 1].x);
    }
    EXPECT_EQ(ground.size(), 3701u) << course;
    auto at = [&](int x) { return ground.count(x) ? ground[x] : 0.0f; };
    for (int x = 0; x + 4 <= 3700; ++x) s.steepestClimb = std::max(s.steepestClimb, (at(x + 4) - at(x)) / 4);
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

}  // namespace
}  // namespace driving_test
