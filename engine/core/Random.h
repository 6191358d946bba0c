// The engine's random draws; one seed makes every run repeat.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Uniform in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform integer in [min, max): max itself is never drawn (min when max <= min).
  static int Range(int min, int max);
  // Uniform in [0, 1], both ends included.
  static float Value();
};

}  // namespace engine
