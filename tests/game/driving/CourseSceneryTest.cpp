// The scenery of the shipped course "Level": past the finish the road goes on as far as the camera shows,
// on the widest phone screens too (no dirt cliff), the finish is marked by an arch the car drives through,
// and the layers of hills and sky fill the view all along the course.
#include <algorithm>
#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/driving/Car.h"
#include "game/driving/Parallax.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

class CourseSceneryTest : public ShippedCourseTest {};

TEST_F(CourseSceneryTest, TheRoadGoesOnPastTheFinishUnderAnArch) {
  engine::Ref<game::Car> car = CarryIn("driving/cars/RedCar.json");
  ASSERT_TRUE(car);
  ASSERT_TRUE(LoadLevel());
  engine::SceneObject* end = engine::Runtime::FindByName("End");
  ASSERT_TRUE(end);
  const float finishX = end->GetTransform().position().x;

  // The arch stands on the road over the finish line, higher than the car, so the car drives through.
  engine::SceneObject* sign = engine::Runtime::FindByName("FinishFlag");
  ASSERT_TRUE(sign);
  auto* arch = sign->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(arch && arch->sprite);
  EXPECT_NE(arch->sprite->name.find("finish_arch"), std::string::npos) << arch->sprite->name;
  engine::Bounds b = arch->GetBounds();
  EXPECT_LT(b.min().x, finishX - 3);
  EXPECT_GT(b.max().x, finishX + 3);
  EXPECT_NEAR(b.min().y, 0, 0.3f);
  EXPECT_GT(b.size().y, 5);

  // The car rolled on past the finish, the camera at its right-hand limit, on a 21:9 screen.
  runtime->GetPlatform().SetScreenSize(840, 360);
  car->PlaceAt({finishX + 40, 1.4f});
  Frames(30);
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_TRUE(camera);
  engine::Rect view = camera->WorldRect();
  EXPECT_GT(view.xMax(), finishX + 10);
  const uint32_t road = engine::Layers::GetMask({"ROAD"});
  for (float x = finishX; x <= view.xMax(); x += 0.5f) {
    engine::RaycastHit2D hit = engine::Physics2D::Raycast({x, view.yMax()}, {0, -1}, view.height, road);
    ASSERT_TRUE(hit.collider) << "no road at x " << x;
    EXPECT_LT(hit.point.y, 0.5f) << "a wall at x " << x;
  }
}

// The layers of hills and sky repeat as the camera moves; wherever it is along the course, on a 21:9
// screen, each of them reaches across the whole view (with too few copies a layer left a gap at the
// screen's edge until the camera had moved far enough for it to jump).
TEST_F(CourseSceneryTest, EverySceneryLayerReachesAcrossTheViewAllAlongTheCourse) {
  engine::Ref<game::Car> car = CarryIn("driving/cars/RedCar.json");
  ASSERT_TRUE(car);
  ASSERT_TRUE(LoadLevel());
  runtime->GetPlatform().SetScreenSize(840, 360);
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_TRUE(camera);
  auto layers = engine::Runtime::FindObjectsOfType<game::Parallax>();
  EXPECT_EQ(layers.size(), 3u);
  for (float x = 0; x <= 840; x += 2) {
    car->PlaceAt({x, 30});
    Frames(2);
    engine::Rect view = camera->WorldRect();
    for (game::Parallax* p : layers) {
      float lo = 1e9f, hi = -1e9f;
      for (engine::SpriteRenderer* r : p->Owner().GetComponentsInChildren<engine::SpriteRenderer>()) {
        lo = std::min(lo, r->GetBounds().min().x);
        hi = std::max(hi, r->GetBounds().max().x);
      }
      ASSERT_TRUE(lo <= view.x && hi >= view.xMax())
          << p->Owner().name << " shows " << lo << " to " << hi << " of the view " << view.x << " to " << view.xMax();
    }
  }
}

}  // namespace
}  // namespace driving_test
