// The standard easing equations, as named values content can choose and as functions that ease
// between two numbers. Fractions outside 0..1 are clamped; back and elastic curves overshoot 0..1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// (start, end, fraction) -> eased value between start and end.
using EasingFunction = float (*)(float start, float end, float fraction);

class Easing {
 public:
  static constexpr int COUNT = static_cast<int>(Ease::InOutBounce) + 1;

  // The eased fraction for a fraction of the way through.
  static float Evaluate(Ease ease, float fraction);
  // The value a fraction of the way from start to end.
  static float Apply(Ease ease, float start, float end, float fraction) {
    return start + (end - start) * Evaluate(ease, fraction);
  }
  static EasingFunction Function(Ease ease);

  // "Linear", "InSine", "OutQuad", "InOutBounce" ...; content files use these names.
  static const char* Name(Ease ease);
  static std::optional<Ease> FromName(std::string_view name);
};

}  // namespace engine
