// The scenery and props: parallax layers stepping a picture width, the keyboard background jumping
// past the camera, textures scrolled by the car's speed until the level is over, the balloon pulled
// after its target, and a prop that shatters under a tap into fragments that cover it and fade away,
// with an explosion whose push falls off with distance.
#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "game/driving/BaloonFollow.h"
#include "game/driving/ExplodeOnClick.h"
#include "game/driving/ExplosionForce.h"
#include "game/driving/Parallax.h"
#include "game/driving/ParallaxBackgroung.h"
#include "game/driving/ScrollingUVs.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

// Each test builds a tiny scene out of bare objects, lets frames run through the fixture and
// compares positions, texture offsets, colours or velocities with numbers worked out by hand.
// Component fields are filled in before the first frame, so a component already has its camera,
// target or size when it is first updated. The two shattering tests take different routes to the
// same code: one sends a tap through the input queue, the other calls Explode() directly.
// Scrolling also depends on the level manager's state, so that test creates a level first.
class SceneryTest : public DrivingTest {
 protected:
  // A plain sprite of the given size in world units (one pixel per unit).
  static engine::SpriteRenderer& Picture(engine::SceneObject& o, int width, int height) {
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    // The centred pivot puts the object's position in the middle of the picture: a picture 2 wide
    // at x = 10 covers 9 to 11.
    r.sprite = engine::Sprite::Create(texture, {0, 0, float(width), float(height)}, {0.5f, 0.5f}, 1);
    return r;
  }
  game::LevelManager& Level() { return engine::SceneObject::Create("Level").AddComponent<game::LevelManager>(); }
};

TEST_F(SceneryTest, ParallaxLayerStepsOnePictureWidthWhenTheCameraHasPassedIt) {
  struct Case {
    float camX;
    float startPos;  // after the step
  };
  // Effect 0.5, width 20: the layer steps once the camera is past 2 x (startPos + 20).
  const Case cases[] = {{0, 0}, {39.9f, 0}, {40.1f, 20}, {-40.1f, -20}, {-39.9f, 0}};
  // startPos carries over from frame to frame, so every case needs a fresh camera and layer, both
  // removed at the end of the loop body.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camX);
    engine::SceneObject& cam = engine::SceneObject::Create("Cam");
    engine::SceneObject& layer = engine::SceneObject::Create("Layer");
    layer.GetTransform().SetPosition({0, 3, 5});
    Picture(layer, 20, 4);
    auto& parallax = layer.AddComponent<game::Parallax>();
    parallax.cam = &cam;
    parallax.parallaxEffect = 0.5f;
    // This frame runs with the camera still at the origin, so the layer measures its picture
    // before anything moves.
    Frames(1);
    EXPECT_EQ(parallax.length, 20);
    cam.GetTransform().SetPosition({c.camX, 0});
    // The second frame cannot cause a second step: with startPos at 20 the next threshold is 2 x
    // (20 + 20) = 80, far beyond 40.1.
    Frames(2);
    EXPECT_EQ(parallax.startPos, c.startPos);
    engine::Vec3 p = layer.GetTransform().position();
    // The layer sits at startPos plus the camera's share: for the camera at 40.1 that is 20 +
    // 20.05 = 40.05. Height and depth must stay as they were set.
    EXPECT_FLOAT_EQ(p.x, c.startPos + c.camX * 0.5f);
    EXPECT_EQ(p.y, 3);
    EXPECT_EQ(p.z, 5);
    engine::DestroyImmediate(&cam);
    engine::DestroyImmediate(&layer);
  }
}

TEST_F(SceneryTest, KeyboardBackgroundStaysUntilTheCameraIsFarThenJumpsToItsFarSide) {
  engine::SceneObject& cam = engine::SceneObject::Create("Cam");
  engine::SceneObject& bg = engine::SceneObject::Create("Background");
  auto& back = bg.AddComponent<game::ParallaxBackgroung>();
  back.mainCameraPosition = &cam.GetTransform();
  back.backgroundMoveSpeed = 2;
  back.offsetByX = 10;
  // At 9 the camera is still closer than offsetByX = 10, so five frames must change nothing.
  cam.GetTransform().SetPosition({9, 0});
  Frames(5);
  EXPECT_EQ(bg.GetTransform().position().x, 0);  // no keys: stays
  // The distance is now 10.5, more than the offset of 10, so a single frame moves the background
  // to 10.5 + 10 = 20.5.
  cam.GetTransform().SetPosition({10.5f, 0});
  Frames(1);
  EXPECT_EQ(bg.GetTransform().position().x, 20.5f);  // left behind: on the camera's far side
  // Seen from the camera at 0, the background is 20.5 to the right, so the jump goes the other
  // way, to 0 - 10 = -10.
  cam.GetTransform().SetPosition({0, 0});
  Frames(1);
  EXPECT_EQ(bg.GetTransform().position().x, -10);
  Key(engine::Key::Right, true);
  Frames(30);
  EXPECT_GT(bg.GetTransform().position().x, -10);  // the keyboard moves it
  Key(engine::Key::Right, false);
}

TEST_F(SceneryTest, ScrollingTextureFollowsTheCarsSpeedStopsInGameOverAndResumes) {
  game::LevelManager& level = Level();
  engine::SceneObject& car = engine::SceneObject::Create("Car");
  auto& body = car.AddComponent<engine::RigidBody2D>();
  // Gravity would add a falling speed of its own; without it the body moves only as the test tells
  // it to.
  body.SetGravityScale(0);
  engine::SceneObject& water = engine::SceneObject::Create("Water");
  auto& picture = Picture(water, 4, 4);
  auto& scroll = water.AddComponent<game::ScrollingUVs>();
  scroll.rigidBody2d = &body;
  level.ChangeGameState(game::GameState::CARDRIVE);
  Frames(3);
  EXPECT_EQ(scroll.UvOffset().x, 0);  // standing still
  // A purely proportional scroll would give 0.04 / 40 = 0.001 textures a second. The offset must
  // be exactly zero instead, so speeds this small are cut off.
  body.SetVelocity({0.04f, 0});
  Frames(3);
  EXPECT_EQ(scroll.UvOffset().x, 0);  // hardly moving
  body.SetVelocity({8, 0});           // a fifth of a texture a second
  Frames(60);
  EXPECT_NEAR(scroll.UvOffset().x, 0.2f, 0.01f);
  // The offset has to reach the material that the renderer draws with, not just the component's
  // own field.
  EXPECT_EQ(picture.GetMaterial(0)->GetTextureOffset("_MainTex"), scroll.UvOffset());
  body.SetVelocity({400, 0});  // capped at xSpeed
  // The offset accumulates, so from here on only the difference from a remembered value is
  // compared.
  float before = scroll.UvOffset().x;
  // In proportion, 400 would give 400 / 40 = 10 textures a second; the cap leaves 0.5 over these
  // 60 frames.
  Frames(60);
  EXPECT_NEAR(scroll.UvOffset().x - before, 0.5f, 0.01f);
  // The body keeps its speed of 400, so it is the game state alone that has to hold the texture
  // still.
  level.ChangeGameState(game::GameState::GAMEOVER);
  before = scroll.UvOffset().x;
  Frames(30);
  EXPECT_EQ(scroll.UvOffset().x, before);
  level.ChangeGameState(game::GameState::CARDRIVE);
  // The speed was never reset, so scrolling goes on from the held offset: about 0.7 plus half a
  // second at 0.5, or 0.95.
  Frames(30);
  EXPECT_GT(scroll.UvOffset().x, before);
}

TEST_F(SceneryTest, BalloonIsPulledAfterAMovingTarget) {
  engine::SceneObject& post = engine::SceneObject::Create("Post");
  post.GetTransform().SetPosition({2, 1});
  engine::SceneObject& balloon = engine::SceneObject::Create("Balloon");
  auto& body = balloon.AddComponent<engine::RigidBody2D>();
  body.SetGravityScale(0);
  auto& joint = balloon.AddComponent<engine::TargetJoint2D>();
  auto& follow = balloon.AddComponent<game::BaloonFollow>();
  follow.targryJoint = &joint;
  follow.target = &post.GetTransform();
  Frames(1);
  // Exact equality after one frame: the balloon is placed at its target at the start, not pulled
  // there.
  EXPECT_EQ(balloon.GetTransform().position().x, 2);  // starts at its target
  post.GetTransform().SetPosition({8, 3});
  Frames(120);
  // The joint's target copies the post exactly, while the body is drawn towards it by the joint
  // and is only expected to be within half a unit after two seconds.
  EXPECT_EQ(joint.Target(), (engine::Vec2{8, 3}));
  EXPECT_NEAR(balloon.GetTransform().position().x, 8, 0.5f);
  EXPECT_NEAR(balloon.GetTransform().position().y, 3, 0.5f);
}

TEST_F(SceneryTest, TappedPropShattersIntoFragmentsThatCoverItAndFadeAway) {
  runtime->System<engine::EventSystem>();
  engine::SceneObject& camera = engine::SceneObject::Create("Camera");
  camera.tag = "MainCamera";
  camera.GetTransform().SetPosition({0, 0, -10});
  auto& cam = camera.AddComponent<engine::Camera>();
  cam.orthographicSize = 5;
  engine::SceneObject& vase = engine::SceneObject::Create("Vase");
  vase.GetTransform().SetPosition({1, 0.5f});
  Picture(vase, 3, 4);
  vase.AddComponent<engine::BoxCollider2D>().SetSize({3, 4});
  auto& explodable = vase.AddComponent<game::Explodable>();
  explodable.columns = 3;
  explodable.rows = 2;
  explodable.fragmentLifetime = 1;
  explodable.fadeDuration = 0.5f;
  vase.AddComponent<game::ExplodeOnClick>();
  // The explosion lives on an object of its own and is not wired to the vase, yet the fragments
  // must still be pushed by it.
  engine::SceneObject& explosion = engine::SceneObject::Create("Explosion");
  explosion.AddComponent<game::ExplosionForce>().radius = 3;
  Frames(2);

  // The tap is aimed at the vase's centre, converted through the camera because input events carry
  // screen positions.
  engine::Vec3 at = cam.WorldToScreenPoint({1, 0.5f, 0});
  engine::Input::Push({engine::InputEvent::Kind::MouseDown, engine::Key::Unknown, {at.x, at.y}, 0, 0, 1});
  Frames(1);
  engine::Input::Push({engine::InputEvent::Kind::MouseUp, engine::Key::Unknown, {at.x, at.y}, 0, 0, 1});
  // No frame has run since the release was pushed, so these checks see what the press did.
  ASSERT_TRUE(explodable.HasExploded());
  EXPECT_FALSE(vase.GetComponent<engine::SpriteRenderer>()->IsEnabled());  // the whole prop is gone
  std::vector<engine::SpriteRenderer*> pieces;
  for (auto* r : engine::Runtime::FindObjectsOfType<engine::SpriteRenderer>())
    if (r->Owner().name == "Vase fragment") pieces.push_back(r);
  // 3 columns by 2 rows of a 3 x 4 picture give six pieces of 1 x 2, together 12 square units.
  ASSERT_EQ(pieces.size(), 6u);
  // Fragment pictures tile the sprite's rectangle exactly.
  float area = 0;
  for (auto* r : pieces) {
    engine::Rect rect = r->sprite->GetRect();
    area += rect.width * rect.height;
    EXPECT_EQ(rect.width, 1);
    EXPECT_EQ(rect.height, 2);
  }
  EXPECT_EQ(area, 12);
  // Thrown away from the middle, still fully drawn.
  for (auto* r : pieces) {
    EXPECT_EQ(r->color.a, 1);
    // The piece centres lie between 1 and about 1.41 from the middle, inside the radius of 3, so
    // each one has a direction to fly in and gets a push.
    EXPECT_GT(r->GetComponent<engine::RigidBody2D>()->Velocity().Length(), 0.5f);
  }
  Frames(42);  // 0.7 s: fading
  for (auto* r : engine::Runtime::FindObjectsOfType<engine::SpriteRenderer>())
    if (r->Owner().name == "Vase fragment") {
      EXPECT_LT(r->color.a, 1);
    }
  Frames(20);  // past 1 s: none left
  // The renderers are searched for afresh, because the pointers in pieces belong to fragments that
  // are destroyed by now.
  for (auto* r : engine::Runtime::FindObjectsOfType<engine::SpriteRenderer>())
    EXPECT_NE(r->Owner().name, "Vase fragment");
  EXPECT_TRUE(explodable.Explode().empty());  // only once
}

TEST_F(SceneryTest, FragmentsStartWhereTheirPieceOfThePictureWas) {
  engine::SceneObject& vase = engine::SceneObject::Create("Vase");
  vase.GetTransform().SetPosition({10, 0});
  Picture(vase, 2, 2);  // pivot in the middle
  auto& explodable = vase.AddComponent<game::Explodable>();
  explodable.columns = 2;
  explodable.rows = 1;
  // Called without a tap or a frame, so the positions are those at creation, before physics can
  // move anything.
  std::vector<engine::SceneObject*> pieces = explodable.Explode();
  ASSERT_EQ(pieces.size(), 2u);
  // The picture covers x from 9 to 11; its halves have their centres at 9.5 and 10.5, and come
  // back from left to right.
  EXPECT_EQ(pieces[0]->GetTransform().position(), (engine::Vec3{9.5f, 0, 0}));
  EXPECT_EQ(pieces[1]->GetTransform().position(), (engine::Vec3{10.5f, 0, 0}));
}

TEST_F(SceneryTest, ExplosionPushFallsOffWithDistance) {
  auto& explosion = engine::SceneObject::Create("Explosion").AddComponent<game::ExplosionForce>();
  explosion.force = 10;
  explosion.radius = 4;
  struct Case {
    float x;
    float speed;  // of a body of mass 1 after the push
  };
  // The push falls linearly, force x (1 - distance / radius): at 1 it is 10 x 0.75 = 7.5, at 3 it
  // is 2.5. It reaches zero at the radius and does not turn negative beyond it.
  const Case cases[] = {{1, 7.5f}, {2, 5}, {3, 2.5f}, {4, 0}, {6, 0}};
  std::vector<engine::RigidBody2D*> bodies;
  for (const Case& c : cases) {
    engine::SceneObject& o = engine::SceneObject::Create("Body");
    o.GetTransform().SetPosition({c.x, 0});
    auto& b = o.AddComponent<engine::RigidBody2D>();
    b.SetGravityScale(0);
    bodies.push_back(&b);
  }
  engine::SceneObject& fixed = engine::SceneObject::Create("Fixed");
  fixed.GetTransform().SetPosition({1, 0});
  // This body is well inside the radius but kinematic, so it must not be counted among those
  // pushed.
  fixed.AddComponent<engine::RigidBody2D>().SetBodyType(engine::RigidBodyType2D::Kinematic);
  // The count covers the bodies at 1, 2 and 3; those at 4 and 6 receive nothing. No frame follows,
  // so the velocities below are the push itself.
  EXPECT_EQ(explosion.Explode({0, 0}), 3);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].x);
    EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].speed, 1e-4f);
    EXPECT_EQ(bodies[i]->Velocity().y, 0);
  }
}

}  // namespace
}  // namespace driving_test
