// Angles between directions and interpolation at, inside and beyond the ends of its fraction.
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

// Each pair is measured both ways round, and the last two rows fix the answer for a zero vector as
// 0 degrees, where dividing by its length would give NaN.
TEST(MathTest, AngleBetweenTwoDirectionsIsUnsignedDegrees) {
  struct Case {
    Vec2 from, to;
    float degrees;
  } cases[] = {
      {{1, 0}, {1, 0}, 0},
      {{1, 0}, {0, 1}, 90},
      {{1, 0}, {0, -1}, 90},  // clockwise too
      {{1, 0}, {-1, 0}, 180},
      {{1, 1}, {-1, 0}, 135},
      {{2, 0}, {0, 5}, 90},  // lengths do not matter
      {{0, 1}, {0.1f, -10}, 179.43f},
      {{1, 0}, {1, 1e-4f}, 0.0057296f},  // near the ends
      {{0, 0}, {1, 0}, 0},
      {{1, 0}, {0, 0}, 0},  // no direction
  };
  for (const Case& c : cases) {
    // The tolerance is one percent of the expected angle plus a tiny constant. For the 0.0057296
    // row it is about 0.00006, so an answer rounded down to 0 fails there, while 180 may be off by
    // 1.8.
    EXPECT_NEAR(Vec2::Angle(c.from, c.to), c.degrees, 1e-2f * c.degrees + 1e-6f)
        << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    EXPECT_FLOAT_EQ(Vec2::Angle(c.to, c.from), Vec2::Angle(c.from, c.to)) << "the angle has no sign";
  }
}

TEST(MathTest, LerpStopsAtTheEndsAndLerpUnclampedRunsOn) {
  // clamped is the fraction that Lerp should act on: t held to the range 0 to 1, so -0.5 becomes 0
  // and 1.5 becomes 1.
  struct Case {
    float t, clamped;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 6, c.t), 2 + 4 * c.clamped);
    EXPECT_EQ(Vec2::Lerp({0, 2}, {4, 6}, c.t), (Vec2{4 * c.clamped, 2 + 4 * c.clamped}));
    EXPECT_EQ(Vec3::Lerp({0, 0, 2}, {4, 8, 6}, c.t), (Vec3{4 * c.clamped, 8 * c.clamped, 2 + 4 * c.clamped}));
    EXPECT_EQ(Color::Lerp({0, 0, 0, 1}, {1, 0.5f, 0, 0}, c.t), (Color{c.clamped, 0.5f * c.clamped, 0, 1 - c.clamped}));

    // At t = 1.5 this gives 2 + 4 * 1.5 = 8, where Lerp stopped at 6.
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 6, c.t), 2 + 4 * c.t);
    EXPECT_EQ(Vec2::LerpUnclamped({0, 2}, {4, 6}, c.t), (Vec2{4 * c.t, 2 + 4 * c.t}));
    EXPECT_EQ(Vec3::LerpUnclamped({0, 0, 2}, {4, 8, 6}, c.t), (Vec3{4 * c.t, 8 * c.t, 2 + 4 * c.t}));
    EXPECT_EQ(Color::LerpUnclamped({0, 0, 0, 1}, {1, 0.5f, 0, 0}, c.t), (Color{c.t, 0.5f * c.t, 0, 1 - c.t}));
  }
}
