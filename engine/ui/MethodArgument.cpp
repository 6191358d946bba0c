/*
 * Turns a plain JSON value into a MethodArgument, setting the kind and the one member that goes
 * with it; arrays and objects fail through the load context.
 */
#include "engine/ui/MethodArgument.h"

#include <nlohmann/json.hpp>

#include "engine/scene/LoadContext.h"

namespace engine {

bool FieldTraits<MethodArgument>::Read(MethodArgument& out, const nlohmann::json& value, LoadContext& ctx) {
  // Clearing first keeps nothing from the argument's former value.
  out = {};
  if (value.is_null()) return true;
  if (value.is_boolean()) {
    out.kind = MethodArgument::Kind::Bool;
    out.truth = value.get<bool>();
  } else if (value.is_number()) {
    out.kind = MethodArgument::Kind::Number;
    out.number = value.get<double>();
  } else if (value.is_string()) {
    out.kind = MethodArgument::Kind::Text;
    out.text = value.get<std::string>();
  } else {
    return ctx.Fail("an argument must be null, a truth value, a number or a text");
  }
  return true;
}

}  // namespace engine
