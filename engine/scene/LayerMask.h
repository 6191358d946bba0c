// A set of layers as a designer-set field: a list of layer names (["Default", "ROAD"]), one name, or
// the bit mask as a number. Converts to the uint32_t masks that ray casts and queries take.
#pragma once

#include <cstdint>

#include "engine/scene/TypeRegistry.h"

namespace engine {

struct LayerMask {
  uint32_t value = 0;
  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t mask) : value(mask) {}  // NOLINT: a mask is a mask
  constexpr operator uint32_t() const { return value; }  // NOLINT
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
};

template <>
struct FieldTraits<LayerMask> : AssignedField {
  static bool Read(LayerMask& out, const nlohmann::json& value, LoadContext& ctx);
};

}  // namespace engine
