/*
 * Reads a layer mask from JSON, either from a number that holds the bits or from layer names whose
 * bits are combined.
 */
#include "engine/scene/LayerMask.h"

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/scene/JsonText.h"

namespace engine {

bool FieldTraits<LayerMask>::Read(LayerMask& out, const nlohmann::json& value, LoadContext& ctx) {
  if (value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0)) {
    // Compared in 64 bits, since narrowing first would turn 4294967296 into 0.
    if (value.get<uint64_t>() > 0xFFFFFFFFull) return ctx.Fail("the layer mask " + JsonText::Quote(value) + " is out of range");
    out = static_cast<uint32_t>(value.get<uint64_t>());
    return true;
  }
  auto layerBit = [&](const nlohmann::json& name, uint32_t& mask) {
    if (!name.is_string()) return ctx.Fail("expected layer names, got " + JsonText::Quote(value));
    int layer = Layers::NameToLayer(name.get<std::string>());
    if (layer < 0) return ctx.Fail("no layer named " + JsonText::Quote(name));
    // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
    mask |= 1u << layer;
    return true;
  };
  // Gathered aside, so out is unchanged when a later name fails. An empty list gives 0.
  uint32_t mask = 0;
  if (value.is_array()) {
    for (const auto& name : value)
      if (!layerBit(name, mask)) return false;
  } else if (!layerBit(value, mask)) {
    return false;
  }
  out = mask;
  return true;
}

}  // namespace engine
