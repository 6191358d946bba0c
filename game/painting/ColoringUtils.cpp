/*
 * Finds the value's fraction of the source range and applies it to the target range: 5 in 0..10
 * mapped onto 20..40 gives 0.5 * 20 + 20 = 30.
 */
#include "game/painting/ColoringUtils.h"

namespace game {

float ColoringUtils::Remap(float from, float fromMin, float fromMax, float toMin, float toMax) {
  return (from - fromMin) / (fromMax - fromMin) * (toMax - toMin) + toMin;
}

}  // namespace game
