// Animation states keying the colour, alpha and sprite of images, canvas groups and sprite renderers.
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace ui_test;

namespace {
// Plays one animation state, built from inline JSON, through an Animator on a canvas panel, then
// reads the animated values back from the components at two moments. A track without a path works
// on the animator's own object. A track with a path works on the child of that name, where the
// same colour property reaches either an image or a sprite renderer.
class AnimatedGraphicsTest : public UITest {};
}  // namespace

TEST_F(AnimatedGraphicsTest, StatesFadeGroupsTintImagesAndSwapSprites) {
  auto texture = std::make_shared<Texture2D>(2, 2);
  auto open = Sprite::Create(texture, {0, 0, 1, 2}, {0.5f, 0.5f}, 100, "open");
  auto shut = Sprite::Create(texture, {1, 0, 1, 2}, {0.5f, 0.5f}, 100, "shut");
  // The lambda turns sprite keys into assets: "open" gives one sprite, any other key the other.
  auto data = AnimationData::FromJson(
      nlohmann::json::parse(R"({"states": [{"name": "Show", "length": 1, "tracks": [
      {"property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      {"path": "Eye", "property": "sprite", "keys": [{"time": 0, "value": "open"}, {"time": 0.5, "value": "shut"}]},
      {"path": "Eye", "property": "color", "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 1, "value": [0, 0, 1, 0.5]}]},
      {"path": "Car", "property": "color", "keys": [{"time": 0, "value": [0, 1, 0, 1]}]}]}]})"),
      "show.json", [&](const std::string& key) -> std::shared_ptr<Asset> { return key == "open" ? open : shut; });
  ASSERT_TRUE(data);
  Canvas& canvas = MakeCanvas();
  auto& panel = canvas.Owner();
  auto& group = panel.AddComponent<CanvasGroup>();
  auto& eye = Box("Eye", panel, {0, 0}, {50, 50});
  auto& car = SceneObject::Create("Car", &panel);
  auto& carSprite = car.AddComponent<SpriteRenderer>();
  auto& animator = panel.AddComponent<Animator>();
  animator.data = data;
  // Halfway through the one-second state red has gone from 1 to 0.5, and the colour's alpha, 1
  // where the first key leaves it out, is halfway to 0.5, so 0.75.
  Frames(30);
  auto* image = eye.Owner().GetComponent<UIImage>();
  EXPECT_NEAR(group.alpha, 0.5f, 0.02f);  // the group takes the alpha, not the image
  EXPECT_EQ(image->sprite, shut);
  EXPECT_NEAR(image->color.r, 0.5f, 0.02f);
  EXPECT_NEAR(image->color.a, 0.75f, 0.02f);
  EXPECT_EQ(carSprite.color, (Color{0, 1, 0, 1}));
  // Seventy frames in all run past the state's end, where the last keys hold exactly.
  Frames(40);
  EXPECT_EQ(group.alpha, 1);
  EXPECT_EQ(image->color, (Color{0, 0, 1, 0.5f}));
}
