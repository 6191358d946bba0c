/*
 * Looks up the car layer's mask by name on each call and mixes random colours from three separate
 * draws.
 */
#include "game/core/Constants.h"

#include "engine/core/Layers.h"
#include "engine/core/Random.h"

namespace game {

uint32_t Constants::GetCarLayerMask() { return engine::Layers::GetMask({CAR_LAYER}); }

engine::Color Constants::GetRandomColor() {
  float r = engine::Random::Range(0.0f, 1.0f);
  float g = engine::Random::Range(0.0f, 1.0f);
  float b = engine::Random::Range(0.0f, 1.0f);
  return {r, g, b, 1.0f};
}

}  // namespace game
