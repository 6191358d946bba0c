#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 e(0x5eed);
  return e;
}
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

float Random::Value() {
  // 2^24 + 1 equally likely values so that both 0 and 1 can be drawn.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  return static_cast<float>(d(Engine())) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Engine());
}

}  // namespace engine
