#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

class SpriteDrawingTest : public RenderTest {};

TEST_F(SpriteDrawingTest, SpriteCoversItsPixelsAtItsWorldPosition) {
  AddSprite("red", UnitSprite(SolidTexture(36, 36, RED)), {2, 1, 0});
  Draw();
  // World (2, 1) is screen (320 + 72, 180 + 36); the sprite spans 36 pixels around it.
  EXPECT_EQ(At(392, 216), RED);
  EXPECT_EQ(At(375, 199), RED);
  EXPECT_EQ(At(409, 233), RED);
  EXPECT_EQ(At(372, 216), BLACK);
  EXPECT_EQ(At(412, 216), BLACK);
  EXPECT_EQ(At(392, 196), BLACK);
  EXPECT_EQ(At(392, 236), BLACK);
  EXPECT_EQ(At(320, 180), BLACK);
}

}  // namespace
