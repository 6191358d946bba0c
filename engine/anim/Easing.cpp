/*
 * Maps a fraction of elapsed time to a fraction of progress along a named curve. Evaluate settles
 * the end points and NaN, then hands fractions strictly between 0 and 1 to Eval, which holds the
 * formulas. Function, Name and FromName use the numeric value of Ease as an index into two tables,
 * so enum order and table order must agree.
 */
#include "engine/anim/Easing.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {

// Weight of the pull-back: InBack is negative until t reaches BACK / (BACK + 1), about 0.63.
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;
// Multiplied by 10t inside the sine, this gives one swing per 0.3 of the fraction; the in-out
// variant uses 20t and swings once per 0.225.
constexpr float ELASTIC = 2 * PI / 3;
constexpr float ELASTIC_IN_OUT = 2 * PI / 4.5f;

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out of a polynomial of the given power.
float InOutPow(float t, float power) {
  // The two halves mirror each other and meet at 0.5: for power 2, t = 0.25 gives 0.125 and t =
  // 0.75 gives 0.875.
  return t < 0.5f ? std::pow(2, power - 1) * std::pow(t, power) : 1 - std::pow(-2 * t + 2, power) / 2;
}

// Expects t within 0 to 1; beyond that the Circ curves would take the root of a negative number.
float Eval(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * PI / 2);
    case Ease::OutSine: return std::sin(t * PI / 2);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return std::pow(t, 4.0f);
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return std::pow(t, 5.0f);
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // The power alone would give 2^-10 at t = 0 rather than 0.
    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: return (BACK + 1) * t * t * t - BACK * t * t;
    case Ease::OutBack: return 1 + (BACK + 1) * std::pow(t - 1, 3.0f) + BACK * (t - 1) * (t - 1);
    case Ease::InOutBack:
      return t < 0.5f ? (4 * t * t * ((BACK_IN_OUT + 1) * 2 * t - BACK_IN_OUT)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((BACK_IN_OUT + 1) * (t * 2 - 2) + BACK_IN_OUT) + 2) / 2;
    case Ease::InElastic:
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * ELASTIC);
    case Ease::OutElastic:
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * ELASTIC) + 1;
    case Ease::InOutElastic:
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * ELASTIC_IN_OUT)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * ELASTIC_IN_OUT)) / 2 + 1;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs the bounce at double speed and half height: t = 0.25 gives (1 -
    // OutBounce(0.5)) / 2 = 0.1171875.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then behaves as linear.
  return t;
}

// Fixing the ease as a template argument yields a plain function pointer per curve, with no ease
// to pass along.
template <Ease E>
float Between(float start, float end, float fraction) {
  return Easing::Apply(E, start, end, fraction);
}

// Expands the indices 0 to COUNT - 1, so entry i is the function for the Ease whose value is i.
template <size_t... I>
constexpr std::array<EasingFunction, Easing::COUNT> MakeFunctions(std::index_sequence<I...>) {
  return {&Between<static_cast<Ease>(I)>...};
}

constexpr auto FUNCTIONS = MakeFunctions(std::make_index_sequence<Easing::COUNT>{});

// Must list the names in the order of the enum values. A name left out shifts those after it and
// leaves a null pointer at the end.
constexpr const char* NAMES[Easing::COUNT] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};

}  // namespace

// Content names easings as the table does ("Linear", "InOutQuad" ...).
[[maybe_unused]] static const bool EASE_NAMES_REGISTERED = [] {
  // Runs during static initialisation and gives the type registry the same name-to-value pairs
  // that FromName uses.
  std::map<std::string, int> names;
  for (int i = 0; i < Easing::COUNT; ++i) names[NAMES[i]] = i;
  TypeRegistry::Instance().AddEnum(std::type_index(typeid(Ease)), std::move(names));
  return true;
}();

float Easing::Evaluate(Ease ease, float fraction) {
  // Every curve starts at 0 and ends at 1; returning them exactly keeps end positions free of rounding.
  if (!(fraction > 0)) return 0;  // also NaN
  if (fraction >= 1) return 1;
  return Eval(ease, fraction);
}

EasingFunction Easing::Function(Ease ease) {
  // An integer cast to Ease may be out of range; it falls back to entry 0, as in Name.
  int i = static_cast<int>(ease);
  return i >= 0 && i < COUNT ? FUNCTIONS[i] : FUNCTIONS[0];
}

const char* Easing::Name(Ease ease) {
  int i = static_cast<int>(ease);
  return i >= 0 && i < COUNT ? NAMES[i] : NAMES[0];
}

// Matches the exact spelling, case included: "InQuad" is found, "inquad" gives nullopt.
std::optional<Ease> Easing::FromName(std::string_view name) {
  for (int i = 0; i < COUNT; ++i)
    if (name == NAMES[i]) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace engine
