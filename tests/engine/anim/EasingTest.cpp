// The easing table: end points, known mid values, overshoot of back and elastic, names and functions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Easing.h"
#include "engine/core/Math.h"

using namespace engine;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (int i = 0; i < Easing::COUNT; ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(Easing::Name(e));
    EXPECT_EQ(Easing::Evaluate(e, 0), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 1), 1.0f);
    // Fractions outside 0..1 are clamped.
    EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 2.0f), 1.0f);
    // Close to the ends the curve is continuous with them.
    EXPECT_NEAR(Easing::Evaluate(e, 1e-5f), 0.0f, 0.01f);
    // The tolerance has to cover steep ends: a quarter circle at 1 - 1e-5 is still sqrt(2e-5),
    // about 0.0045, short of 1.
    EXPECT_NEAR(Easing::Evaluate(e, 1 - 1e-5f), 1.0f, 0.01f);
  }
}

TEST(Easing, KnownValuesInsideTheRange) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // An in-out curve fits the In shape into its first half: InOutQuad at 0.25 is half of InQuad at
  // 0.5, so 0.125, and at 0.75 it is 1 - 0.125. Back and elastic go outside 0 to 1, so results
  // must not be clamped.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InSine, 0.5f, 1 - std::cos(PI / 4)},
      {Ease::OutSine, 0.5f, std::sin(PI / 4)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::InElastic, 0.9f, -0.25f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Easing::Name(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f);
  }
}

TEST(Easing, InAndOutMirrorEachOther) {
  // Stepping by 3 relies on each family being declared as In, Out, InOut in a row after InSine. An
  // enumerator inserted elsewhere would pair the wrong curves.
  for (int i = static_cast<int>(Ease::InSine); i < Easing::COUNT; i += 3) {
    Ease in = static_cast<Ease>(i), out = static_cast<Ease>(i + 1), inOut = static_cast<Ease>(i + 2);
    SCOPED_TRACE(Easing::Name(in));
    for (float t : {0.1f, 0.3f, 0.6f, 0.85f}) {
      // For quad at 0.3, Out is 0.51 and 1 - In(0.7) is 1 - 0.49, the same.
      EXPECT_NEAR(Easing::Evaluate(out, t), 1 - Easing::Evaluate(in, 1 - t), 1e-4f);
      EXPECT_NEAR(Easing::Evaluate(inOut, t) + Easing::Evaluate(inOut, 1 - t), 1.0f, 1e-4f);
    }
  }
}

TEST(Easing, FunctionsEaseBetweenTwoNumbersAndNamesRoundTrip) {
  EXPECT_FLOAT_EQ(Easing::Function(Ease::Linear)(10, 20, 0.5f), 15);
  EXPECT_FLOAT_EQ(Easing::Function(Ease::InQuad)(10, 20, 0.5f), 12.5f);
  EXPECT_FLOAT_EQ(Easing::Function(Ease::OutQuad)(20, 10, 1), 10);
  // The range is 8 wide and InCubic at 0.5 is 0.125, so the result is -4 + 1 = -3.
  EXPECT_FLOAT_EQ(Easing::Apply(Ease::InCubic, -4, 4, 0.5f), -3);
  for (int i = 0; i < Easing::COUNT; ++i) {
    Ease e = static_cast<Ease>(i);
    ASSERT_EQ(Easing::FromName(Easing::Name(e)), e);
  }
  // An unknown name gives an empty optional, not a default curve.
  EXPECT_EQ(Easing::FromName("easeInQuad"), std::nullopt);
  EXPECT_EQ(Easing::FromName(""), std::nullopt);
}
