/*
 * Holds a pair of floats with the arithmetic, interpolation and angle helpers that go with it. The
 * compound operators do the work and the free binary operators apply them to a copy of their left
 * operand. Helpers that divide by a length first deal with the zero vector, while operator/ leaves
 * its divisor unchecked.
 */
#pragma once
// Two-component float vector (screen and UI positions: pixels from the bottom-left, y up).
// Converts to Vector3 implicitly (z = 0) and from it explicitly (z dropped), so mixed arithmetic is never
// ambiguous. == compares approximately, as Vector3 does.

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr explicit Vector2(const Vector3& v) : x(v.x), y(v.y) {}
  constexpr operator Vector3() const { return {x, y, 0.0f}; }

  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;

  // There is no range check: any index other than 0 means y.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector2 normalized() const {
    float m = magnitude();
    // Dividing by a tiny length would blow up rounding noise into a direction, so lengths up to
    // 1e-5 give the zero vector.
    return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(const Vector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(const Vector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  static float Distance(const Vector2& a, const Vector2& b) {
    return Vector2(a.x - b.x, a.y - b.y).magnitude();
  }
  // t outside 0..1 continues along the line past the end points; Lerp clamps it first.
  static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 d(target.x - current.x, target.y - current.y);
    float m = d.magnitude();
    // Returning target itself makes the last step land on it exactly, with no rounding left over.
    // The zero test covers a negative step when already there, which would otherwise divide by
    // zero.
    if (m <= maxDistanceDelta || m == 0.0f) return target;
    // From (0, 0) to (3, 4) with a step of 2, the distance is 5 and k is 0.4, giving (1.2, 1.6).
    float k = maxDistanceDelta / m;
    return {current.x + d.x * k, current.y + d.y * k};
  }
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = v.sqrMagnitude();
    // Comparing squares spares the root for vectors within the limit, and a zero vector returns
    // here before the division. (3, 4) limited to 2.5 is scaled by 0.5 to (1.5, 2).
    if (sq <= maxLength * maxLength) return v;
    float k = maxLength / std::sqrt(sq);
    return {v.x * k, v.y * k};
  }
  // Unsigned angle in degrees.
  static float Angle(const Vector2& from, const Vector2& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can carry the cosine just past 1 for parallel vectors, and acos would then give
    // NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // Angle in degrees from `from` to `to`, positive counter-clockwise.
  static float SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the z part of the cross product: from right to up it is 1, so the angle
    // is +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
  // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  static constexpr bool ExactlyEqual(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
};

// Defined after the struct because a constexpr member of its own type needs the complete type;
// inline lets several sources include the header.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(Vector2 a, const Vector2& b) {
  return a += b;
}
constexpr Vector2 operator-(Vector2 a, const Vector2& b) {
  return a -= b;
}
constexpr Vector2 operator*(Vector2 a, float s) {
  return a *= s;
}
constexpr Vector2 operator*(float s, Vector2 a) {
  return a *= s;
}
constexpr Vector2 operator/(Vector2 a, float s) {
  return a /= s;
}
constexpr bool operator==(const Vector2& a, const Vector2& b) {
  // Vectors less than about 1e-5 apart are equal. Such equality does not chain: a == b and b == c
  // do not imply a == c, so it does not suit hashed or sorted keys.
  return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
  return !(a == b);
}

}  // namespace platform
