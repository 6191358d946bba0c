// Small vector, colour, quaternion and matrix types in world units and degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Supplies the value types and scalar helpers for positions, colours, rotations and affine
// transforms; they share no state, and apart from the compound assignments the arithmetic returns
// new values. Angles come in as degrees and are turned into radians only where sine and cosine are
// taken. A rotation is built by AngleAxis or Euler, combined by quaternion product and applied to
// a vector with operator*, while Mat4 transforms points with translation and directions without
// it. The clamped Lerp of the vectors and colours limits its fraction and hands over to
// LerpUnclamped.
constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

// Interpolation fractions outside 0..1 stop at the ends (the Unclamped forms run on past them).
constexpr float ClampFraction(float t) { return t < 0 ? 0.0f : (t > 1 ? 1.0f : t); }

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison of the components, with no tolerance; Mathf::Approximately is the tolerant
  // test for single floats.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  // Vectors no longer than 1e-6 give the zero vector instead of a division by almost nothing, so
  // callers can't count on a result of length 1.
  Vec2 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec2{}; }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, ClampFraction(t)); }
  static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  // The unsigned angle between the two directions, 0 to 180 degrees; 0 when either is the zero vector.
  static float Angle(Vec2 from, Vec2 to);
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: a 2D point lies on the scene plane
  // Explicit because z is lost; the way from Vec2 to Vec3 loses nothing and is implicit.
  constexpr explicit operator Vec2() const { return {x, y}; }
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec3{}; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Right-handed: x cross y gives z. Swapping the arguments flips the sign.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, ClampFraction(t)); }
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vec4&) const = default;
};

// Colour as four floats from 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Scales alpha along with the colour channels, and nothing here clamps: white times 2 has all
  // four at 2.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static constexpr Color Lerp(Color p, Color q, float t) { return LerpUnclamped(p, q, ClampFraction(t)); }
  static constexpr Color LerpUnclamped(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  // The low edges are inside and the high edges outside, so a point on the border shared by two
  // adjoining rectangles belongs to just one. A zero or negative width or height contains nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

// A rotation as a quaternion, the identity by default. The rotation operator and Inverse rely on
// unit length, which is not enforced.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // The right-hand factor is applied first: (a * b) * v turns v by b, then by a. Swapping factors
  // generally changes the result.
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates by two cross products instead of building a matrix. For 90 degrees about z and v = (1,
  // 0, 0), u is about (0, 0, 0.707) and t (0, 1.414, 0); v + t * w gives (1, 1, 0), and adding u
  // cross t = (-1, 0, 0) leaves (0, 1, 0).
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  // The conjugate, which equals the inverse only at unit length; no division makes up for another
  // length.
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  // Quaternions hold half the angle: 90 degrees about z gives about (0, 0, 0.707, 0.707). The axis
  // may have any length above the 1e-6 limit of Normalized; a zero axis leaves only w, which is
  // then not a unit quaternion in general.
  static Quat AngleAxis(float degrees, Vec3 axis) {
    float h = degrees * DEG2RAD * 0.5f;
    Vec3 a = axis.Normalized() * std::sin(h);
    return {a.x, a.y, a.z, std::cos(h)};
  }
  // Rotation by z, then x, then y, in degrees (the usual order for a 2D scene seen along z).
  static Quat Euler(Vec3 e) {
    return AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
  }
  Vec3 EulerAngles() const;
};

// Column-major 4x4 matrix for affine transforms.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Columns lie one after another, so the translation, in column 3, sits in m[12], m[13] and
  // m[14].
  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Ortho(float left, float right, float bottom, float top);
  Mat4 operator*(const Mat4& o) const;
  // Adds the translation column but neither reads the bottom row nor divides by w, so it suits
  // affine matrices, not perspective ones.
  Vec3 MultiplyPoint(Vec3 p) const {
    const Mat4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
  }
  // Leaves out the translation column: a direction turns and scales but does not move.
  Vec3 MultiplyVector(Vec3 p) const {
    const Mat4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z, a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z,
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z};
  }
  Mat4 Inverse() const;
};

namespace Mathf {
// The lower bound is applied last, so it wins if lo is greater than hi.
inline float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Clamps the fraction to 0..1; LerpUnclamped runs on past the ends.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends return 0 rather than dividing by zero. The ends may run downwards: from 10 to 0, the
// value 4 gives -6 / -10 = 0.6.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Steps without overshooting: from 0 towards 10 by 3 gives 3, 6, 9, then exactly 10. A negative
// maxDelta moves away from the target.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Angle in degrees wrapped into [0, 360).
inline float WrapAngle360(float deg) {
  // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
  float a = std::fmod(deg, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must read as 0 to stay within
  // the range.
  return a >= 360.0f ? 0.0f : a;
}
// The shortest signed turn, above -180 and up to 180: from 350 to 10 the difference -340 wraps to
// 20, and from 10 to 350 the result is -20.
inline float DeltaAngle(float current, float target) {
  float d = WrapAngle360(target - current);
  return d > 180.0f ? d - 360.0f : d;
}
// a + b held at the ends of int's range instead of wrapping past them (stored counters and totals).
inline int SaturatingAdd(int a, int b) {
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Overflow needs both operands to have the same sign, so the sign of b alone tells which end was
  // passed.
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
// The tolerance grows with the larger magnitude, about 0.001 at 1000, but never drops below 1e-6,
// so values near zero can still match.
inline bool Approximately(float a, float b) {
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

}  // namespace engine
