// Screen and world conversions of the orthographic camera, its ray, and which camera is the main one.
#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct AspectCase {
  const char* name;
  int width, height;
  float halfHeight;
  Vec3 cameraAt;
  float turn;  // degrees about the view axis
};
void PrintTo(const AspectCase& c, std::ostream* os) { *os << c.name; }

// Serves both kinds of test. GetParam() may be called in the TEST_P bodies alone; GoogleTest
// aborts if a plain TEST_F asks for it.
class CameraConversionTest : public RenderTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(CameraConversionTest, ScreenAndWorldRoundTrip) {
  const AspectCase& c = GetParam();
  runtime->GetPlatform().SetScreenSize(c.width, c.height);
  camera->orthographicSize = c.halfHeight;
  camera->GetTransform().SetPosition(c.cameraAt);
  camera->GetTransform().SetEulerAngles({0, 0, c.turn});
  EXPECT_FLOAT_EQ(camera->Aspect(), static_cast<float>(c.width) / c.height);
  // Depth travels in the screen point's z, so points off the z = 0 plane, such as {-7, 4, 2}, come
  // back too.
  for (Vec3 world : {Vec3{0, 0, 0}, Vec3{3.5f, -1.25f, 0}, Vec3{-7, 4, 2}})
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
  // The opposite direction needs a wider tolerance because errors grow with the pixels per unit.
  // FourByThree has 768 / 6 = 128 pixels to a unit, so a float error of 0.0001 units is already
  // more than 0.01 pixels.
  for (Vec3 screen :
       {Vec3{0, 0, 10}, Vec3{static_cast<float>(c.width), static_cast<float>(c.height), 5}, Vec3{17, 123, 0}})
    ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 2e-2f);
  // The screen's centre looks at the camera's position; depth is the distance in front of it.
  Vec3 centre = camera->WorldToScreenPoint({c.cameraAt.x, c.cameraAt.y, 0});
  ExpectNear(centre, {c.width / 2.0f, c.height / 2.0f, -c.cameraAt.z});
  // With a turned camera the corner is no longer straight below and to the left, so this formula
  // holds for the unturned cases alone.
  if (c.turn == 0) {
    // Bottom-left pixel corner: half-height below and half-width to the left.
    Vec3 corner = camera->ScreenToWorldPoint({0, 0, -c.cameraAt.z});
    // For Wide the half-width is 5 x 640 / 360 = 8.89, which puts the corner at (-8.89, -5, 0).
    ExpectNear(corner, {c.cameraAt.x - c.halfHeight * c.width / c.height, c.cameraAt.y - c.halfHeight, 0});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraConversionTest,
                         ::testing::Values(AspectCase{"Wide", 640, 360, 5, {0, 0, -10}, 0},
                                           AspectCase{"Tall", 360, 640, 5, {2, -3, -15}, 0},
                                           AspectCase{"Square", 500, 500, 12, {100, 4, -15}, 0},
                                           AspectCase{"FourByThree", 1024, 768, 3, {-20, 1, -1}, 0},
                                           AspectCase{"Turned", 640, 360, 5, {1, 2, -10}, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraConversionTest, VisibleWidthFollowsTheAspect) {
  // Half-height 5 at 16:9 shows 2 x 5 x 16/9 world units across.
  runtime->GetPlatform().SetScreenSize(1280, 720);
  EXPECT_NEAR(camera->WorldRect().width, 2 * 5 * 16.0f / 9.0f, 1e-4f);
  // An aspect set by hand overrides the screen's until ResetAspect, after which the screen's 16:9
  // applies again. The half-height stays 5, so just the width changes.
  camera->SetAspect(4.0f / 3.0f);
  EXPECT_NEAR(camera->WorldRect().width, 2 * 5 * 4.0f / 3.0f, 1e-4f);
  camera->ResetAspect();
  EXPECT_NEAR(camera->Aspect(), 16.0f / 9.0f, 1e-6f);
}

TEST_F(CameraConversionTest, RayThroughAScreenPointStartsOnTheNearPlane) {
  camera->GetTransform().SetPosition({1, 2, -15});
  // On a 640x360 screen with half-height 5, one unit is 360 / 10 = 36 pixels. From the centre, 36
  // to the right is +1 and 72 down is -2, so a camera at (1, 2) gives x 2 and y 0.
  Ray r = camera->ScreenPointToRay({320 + 36, 180 - 72, 0});
  ExpectNear(r.origin, {2, 0, -15 + camera->nearClipPlane});
  ExpectNear(r.direction, {0, 0, 1});
  // The origin already lies nearClipPlane in front of the camera, so that much less than 15 is
  // left to reach z = 0.
  ExpectNear(r.GetPoint(15 - camera->nearClipPlane), {2, 0, 0});
}

TEST_F(CameraConversionTest, TargetTextureSetsTheCameraPixels) {
  // The texture's size replaces the screen's for pixels and aspect alike. The world origin lands
  // on its centre (50, 25), at depth 10.
  camera->targetTexture = std::make_shared<RenderTexture>(100, 50);
  EXPECT_EQ(camera->PixelWidth(), 100);
  EXPECT_EQ(camera->PixelHeight(), 50);
  EXPECT_FLOAT_EQ(camera->Aspect(), 2);
  ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {50, 25, 10});
}

struct MainCase {
  const char* name;
  // Tags of three cameras (after the fixture's, which is disabled); empty tag: untagged.
  std::vector<std::pair<const char*, bool>> cameras;  // tag, enabled
  int expected;                                       // index into cameras, -1 for none
};
void PrintTo(const MainCase& c, std::ostream* os) { *os << c.name; }

class MainCameraTest : public ::testing::TestWithParam<MainCase> {};

TEST_P(MainCameraTest, FirstEnabledTaggedCameraElseFirstCamera) {
  // Builds a runtime of its own instead of using the fixture's, so the listed cameras are the only
  // ones and the check for no main camera can hold.
  PlatformOptions o;
  o.width = 64;
  o.height = 64;
  Runtime rt(CreateHeadlessPlatform(o));
  EXPECT_EQ(Camera::Main(), nullptr);
  std::vector<Camera*> made;
  for (auto& [tag, enabled] : GetParam().cameras) {
    SceneObject& obj = SceneObject::Create("cam");
    // An empty tag in the table leaves the object with the tag it was created with.
    if (*tag) obj.tag = tag;
    made.push_back(&obj.AddComponent<Camera>());
    made.back()->SetEnabled(enabled);
  }
  rt.Step();
  // -1 stands for no camera and must be tested before the cast, where it would turn into a huge
  // index.
  Camera* expected = GetParam().expected < 0 ? nullptr : made[static_cast<size_t>(GetParam().expected)];
  EXPECT_EQ(Camera::Main(), expected);
}

// A tagged camera wins over earlier untagged ones, but has to be enabled. In
// DisabledTaggedIsSkipped the tagged one is passed over and the choice falls back to the first
// enabled camera, index 0; a different tag such as "Other" gives no priority.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainCameraTest,
    ::testing::Values(MainCase{"None", {}, -1}, MainCase{"OnlyUntagged", {{"", true}}, 0},
                      MainCase{"TaggedBeatsEarlierUntagged", {{"", true}, {"MainCamera", true}}, 1},
                      MainCase{"FirstOfTwoTagged", {{"MainCamera", true}, {"MainCamera", true}}, 0},
                      MainCase{"DisabledTaggedIsSkipped", {{"", true}, {"MainCamera", false}, {"Other", true}}, 0},
                      MainCase{"AllDisabled", {{"MainCamera", false}}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraConversionTest, MainCameraFollowsDestructionAndHierarchyOrder) {
  SceneObject& holder = SceneObject::Create("holder");
  Camera& child = SceneObject::Create("child", &holder).AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera);
  camera->Owner().tag = "Untagged";
  // Switching off and on would move the camera behind the child's if the order were that of
  // enabling. It still comes out first, so hierarchy order decides.
  camera->SetEnabled(false);
  camera->SetEnabled(true);
  // Both untagged now: the fixture's camera comes first in the hierarchy.
  EXPECT_EQ(Camera::Main(), camera);
  // Takes effect at once, without a frame in between, so the next line can already ask for the
  // main camera. The fixture's camera pointer must not be used from here on.
  DestroyImmediate(&camera->Owner());
  EXPECT_EQ(Camera::Main(), &child);
  EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

}  // namespace
