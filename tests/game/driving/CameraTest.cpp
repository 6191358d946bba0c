// The level's camera: following the car up to its right-hand limit, the mini-game pan, and the zoom
// routine with its paint-panel announcements.
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/driving/CameraFollow.h"
#include "game/driving/CameraZoomController.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

// Builds the camera and a bare car body separately, so that a test can run the follower with a
// car, without one, or after the car is destroyed.
class CameraTest : public DrivingTest {
 protected:
  engine::SceneObject& Camera(float size = 12) {
    engine::SceneObject& o = engine::SceneObject::Create("Main Camera");
    o.tag = engine::Camera::MAIN_CAMERA_TAG;
    o.GetTransform().SetPosition({0, 0, -15});
    o.AddComponent<engine::Camera>().orthographicSize = size;
    return o;
  }
  // A car body floating at x, found by the camera on its first frame.
  game::CarController& Car(float x) {
    engine::SceneObject& o = engine::SceneObject::Create("Body");
    o.GetTransform().SetPosition({x, 2});
    // Without gravity the body stays at the height a test gave it, so the camera's expected y does
    // not drift between frames.
    o.AddComponent<engine::RigidBody2D>().SetGravityScale(0);
    return o.AddComponent<game::CarController>();
  }
};

TEST_F(CameraTest, TheCameraFollowsTheCarWithItsOffsetButNeverPastItsLimit) {
  struct Case {
    float carX;
    float cameraX;
  };
  // With an offset of 4, a car at 100 puts the camera at 104, one at 456 lands exactly on the
  // limit, and one at 500 would give 504 and is held back.
  const Case cases[] = {{100, 104}, {456, 460}, {500, 460}};  // the limit is 460
  engine::SceneObject& cam = Camera();
  auto& follow = cam.AddComponent<game::CameraFollow>();
  follow.offset = {4, 1, -15};
  game::CarController& car = Car(0);
  Frames(1);
  ASSERT_EQ(follow.Target(), &car.GetTransform());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carX);
    car.GetTransform().SetPosition({c.carX, 2});
    Frames(1);
    // The limit applies to x alone: y is still the car's 2 plus the offset's 1.
    EXPECT_EQ(cam.GetTransform().position(), (engine::Vec3{c.cameraX, 3, -15}));
  }
  // A destroyed car leaves the camera where it is.
  engine::DestroyImmediate(&car.Owner());
  Frames(2);
  // These are the values the last case left behind, so that case has to stay one with the camera
  // at its limit.
  EXPECT_EQ(cam.GetTransform().position(), (engine::Vec3{460, 3, -15}));
}

TEST_F(CameraTest, WithoutACarOnlyAPanMovesTheCamera) {
  engine::SceneObject& cam = Camera();
  auto& follow = cam.AddComponent<game::CameraFollow>();
  follow.offset = {4, 1, -15};
  Frames(10);
  EXPECT_EQ(follow.Target(), nullptr);
  // With no target the offset is not applied either: the camera stays where it was created.
  EXPECT_EQ(cam.GetTransform().position(), (engine::Vec3{0, 0, -15}));
  game::MiniGameScript::PanCameraEvent.Invoke({20, 5, -15}, 1.0f, engine::Ease::InOutSine);
  // Half of the one-second pan at 60 frames a second. The 40 frames further down bring the total
  // to 70, past its end, and the camera then stands exactly on the requested point, without the
  // follower's offset.
  Frames(30);
  float halfway = cam.GetTransform().position().x;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 20);
  Frames(40);
  EXPECT_EQ(cam.GetTransform().position(), (engine::Vec3{20, 5, -15}));
  // A disabled follower hears no pans.
  follow.SetEnabled(false);
  game::MiniGameScript::PanCameraEvent.Invoke({0, 0, -15}, 0.1f, engine::Ease::Linear);
  // Twenty frames are about 0.33 seconds, long enough for the 0.1-second pan to have finished had
  // it been heard.
  Frames(20);
  EXPECT_EQ(cam.GetTransform().position(), (engine::Vec3{20, 5, -15}));
}

// Listens to the static paint-panel event and notes the camera size at the moment of each
// announcement, because by the time a test looks, the zoom may have changed it.
class ZoomTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    cam = Camera(12).GetComponent<engine::Camera>();
    cam->Owner().AddComponent<game::CameraFollow>();
    zoom = &cam->Owner().AddComponent<game::CameraZoomController>();
    token = game::CameraZoomController::enablePaintPanel.Add([this](bool show) {
      panel.push_back(show);
      sizeAtAnnouncement = cam->orthographicSize;
    });
  }
  void TearDown() override {
    // The handler captures this fixture and the event is static, so it must be removed before the
    // fixture goes away, or a later announcement would call into a dead object.
    game::CameraZoomController::enablePaintPanel.Remove(token);
    CameraTest::TearDown();
  }
  engine::Camera* cam = nullptr;
  game::CameraZoomController* zoom = nullptr;
  std::vector<bool> panel;
  float sizeAtAnnouncement = 0;
  int token = 0;
};

TEST_F(ZoomTest, ZoomingInShowsThePaintPanelAtOnceAndSnapsToTheCloseSizeAfterAboutNineSeconds) {
  game::MiniGameScript::changeFOVForCarColoringMiniGame.Invoke();
  EXPECT_EQ(panel, std::vector<bool>{true});
  EXPECT_EQ(sizeAtAnnouncement, 12);  // before any zooming
  float previous = cam->orthographicSize;
  int frames = 0;
  // The exact comparison can end the loop because the routine finally sets the size to orthoSize
  // itself. The bound of 1200 frames, 20 seconds, stops a zoom that merely creeps closer.
  while (cam->orthographicSize != zoom->orthoSize && frames < 20 * 60) {
    Frames(1);
    ++frames;
    EXPECT_LE(cam->orthographicSize, previous);
    previous = cam->orthographicSize;
  }
  EXPECT_EQ(cam->orthographicSize, 3);
  // One second of tolerance accepts 480 to 600 frames.
  EXPECT_NEAR(frames / 60.0f, 9.0f, 1.0f);
}

TEST_F(ZoomTest, ZoomingOutHidesThePanelAndAZoomAlreadyInReachSnapsOnItsFirstStep) {
  cam->orthographicSize = 12.05f;
  game::MiniGameScript::changeFOVAfterMiniGameComplete.Invoke();
  EXPECT_EQ(panel, std::vector<bool>{false});
  // No frame has run since the request, so the routine's first step happens inside Invoke. A size
  // of 12.05 is near enough to 12 to snap at once.
  EXPECT_EQ(cam->orthographicSize, 12);
  // A destroyed zoom controller hears no more requests.
  engine::DestroyImmediate(zoom);
  game::MiniGameScript::changeFOVForCarColoringMiniGame.Invoke();
  Frames(30);
  EXPECT_EQ(cam->orthographicSize, 12);
}

// Requests that overlap: the one asked for last is where the camera ends, however far the one before it
// had got (two routines pulling apart used to hold the camera between the two sizes for good).
TEST_F(ZoomTest, TheLatestZoomRequestWinsAndReachesItsTarget) {
  struct Request {
    bool zoomIn;
    float after;  // seconds after the request before it
  };
  struct Case {
    const char* name;
    std::vector<Request> requests;
    float size;
  };
  const Case cases[] = {
      {"out 3 s into the zoom-in", {{true, 0}, {false, 3}}, 12},
      {"out at once after the zoom-in", {{true, 0}, {false, 0}}, 12},
      {"in again 1 s into the zoom-out", {{true, 0}, {false, 3}, {true, 1}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cam->orthographicSize = 12;
    for (const Request& r : c.requests) {
      Frames(static_cast<int>(r.after * 60));
      if (r.zoomIn)
        game::MiniGameScript::changeFOVForCarColoringMiniGame.Invoke();
      else
        game::MiniGameScript::changeFOVAfterMiniGameComplete.Invoke();
    }
    Frames(20 * 60);
    EXPECT_EQ(cam->orthographicSize, c.size);
  }
}

// The offset is laid out for the camera's starting size on a 16:9 screen. Zoomed in, and on a narrower
// screen sideways, the framing keeps the car's height on the screen and the place of its rear end (here
// 2 units behind the body's centre), so a car drawn larger never reaches further into the corners; a
// wider screen shows more on both sides of the same offset.
TEST_F(CameraTest, TheCarKeepsItsPlaceOnTheScreenWhileTheCameraZoomsAndOnNarrowerScreens) {
  const float laidOut = 0.5f - (4 + 2) / (2 * 16.0f / 9 * 7);  // the rear end's place across a 16:9 screen
  struct Case {
    int width, height;
    float size;
    engine::Vec3 cameraAt;
    float rearAcross;  // where the car's rear end shows, as a fraction of the screen's width
  };
  const Case cases[] = {
      {640, 360, 7, {104, 4.5f, -15}, laidOut},                                  // as laid out: the offset itself
      {640, 360, 3.5f, {101, 3.25f, -15}, laidOut},                              // zoomed in to half
      {480, 360, 7, {102.5f, 4.5f, -15}, laidOut},                               // 4:3
      {800, 360, 7, {104, 4.5f, -15}, 0.5f - (4 + 2) / (2 * 800.0f / 360 * 7)},  // wider: as laid out
  };
  engine::SceneObject& o = Camera(7);
  auto& follow = o.AddComponent<game::CameraFollow>();
  follow.offset = {4, 2.5f, -15};
  follow.targetHalfLength = 2;
  engine::Camera* camera = o.GetComponent<engine::Camera>();
  game::CarController& car = Car(100);
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size);
    runtime->GetPlatform().SetScreenSize(c.width, c.height);
    camera->orthographicSize = c.size;
    Frames(1);
    engine::Vec3 at = o.GetTransform().position();
    EXPECT_NEAR(at.x, c.cameraAt.x, 1e-4f);
    EXPECT_NEAR(at.y, c.cameraAt.y, 1e-4f);
    EXPECT_EQ(at.z, c.cameraAt.z);
    engine::Vec3 v = camera->WorldToViewportPoint(car.GetTransform().position() - engine::Vec3{2, 0, 0});
    EXPECT_NEAR(v.x, c.rearAcross, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f - 2.5f / 14, 1e-4f);  // always at the same height on the screen
  }
}

}  // namespace
}  // namespace driving_test
