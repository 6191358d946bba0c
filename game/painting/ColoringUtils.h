// Small numeric helpers of the painters.
#pragma once

namespace game {

class ColoringUtils {
 public:
  // Maps `from` linearly from [fromMin, fromMax] onto [toMin, toMax]; values outside the range are not
  // clamped, so a pointer beside a sprite maps outside 0..1.
  static float Remap(float from, float fromMin, float fromMax, float toMin, float toMax);
};

}  // namespace game
