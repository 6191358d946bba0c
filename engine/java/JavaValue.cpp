/*
 * Reads numbers across kinds and names the kinds for log lines.
 */
#include "engine/java/JavaValue.h"

#include <cmath>

namespace engine {

int64_t JavaValue::AsLong() const {
  switch (_kind) {
    case Kind::Int:
    case Kind::Long: return _integer;
    case Kind::Double:
      // NaN and both infinities read as 0 and are not clamped.
      if (!std::isfinite(_decimal)) return 0;
      // Casting a double outside the int64_t range is undefined, so values are clamped just inside
      // it: 9.21e18 gives INT64_MAX, while 2.7 is cut to 2 below.
      if (_decimal >= 9.2e18) return INT64_MAX;
      if (_decimal <= -9.2e18) return INT64_MIN;
      return static_cast<int64_t>(_decimal);
    default: return 0;
  }
}

double JavaValue::AsDouble() const {
  switch (_kind) {
    case Kind::Int:
    case Kind::Long: return static_cast<double>(_integer);
    case Kind::Double: return _decimal;
    default: return 0;
  }
}

const char* ToString(JavaValue::Kind kind) {
  switch (kind) {
    case JavaValue::Kind::Null: return "null";
    case JavaValue::Kind::Bool: return "boolean";
    case JavaValue::Kind::Int: return "int";
    case JavaValue::Kind::Long: return "long";
    case JavaValue::Kind::Double: return "double";
    case JavaValue::Kind::String: return "String";
    case JavaValue::Kind::Object: return "Object";
  }
  return "?";
}

}  // namespace engine
