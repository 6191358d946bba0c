// An axis-aligned box given by its centre and half-size (extents), in world or local units.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vec3 center;
  Vec3 extents;
  constexpr Bounds() = default;
  constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}

  static constexpr Bounds FromMinMax(Vec3 lo, Vec3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }
  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  constexpr Vec3 size() const { return extents * 2.0f; }
  constexpr bool Contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Grows the box to hold the point.
  void Encapsulate(Vec3 p) {
    Vec3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
