/*
 * Carries four floats through the same arithmetic as Vector3, with w treated like any other
 * component in sums, scaling, length and comparison. Nothing here divides by w, so a caller that
 * needs a perspective divide must do it itself.
 */
#pragma once
// Four-component float vector (homogeneous points, shader parameters).

#include <cmath>

#include "platform/math/Vector3.h"

namespace platform {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // w is given outright: 1 lets a matrix translate the vector as a point, 0 makes it a direction.
  constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  // Explicit because it settles w as 0 without the caller saying so.
  constexpr explicit Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
  // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
  constexpr explicit operator Vector3() const { return {x, y, z}; }

  // Any index other than 0, 1 and 2 means w; there is no range check.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }

  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4& operator+=(const Vector4& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  constexpr Vector4& operator-=(const Vector4& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  constexpr Vector4& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
  }
  constexpr Vector4& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
  }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    // t is held to 0..1, so the result stays between a and b, w included.
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
};

constexpr Vector4 operator+(Vector4 a, const Vector4& b) {
  return a += b;
}
constexpr Vector4 operator-(Vector4 a, const Vector4& b) {
  return a -= b;
}
constexpr Vector4 operator*(Vector4 a, float s) {
  return a *= s;
}
constexpr Vector4 operator*(float s, Vector4 a) {
  return a *= s;
}
constexpr Vector4 operator/(Vector4 a, float s) {
  return a /= s;
}
constexpr bool operator==(const Vector4& a, const Vector4& b) {
  // w counts towards the distance, so (1, 2, 3, 1) and (1, 2, 3, 0) differ.
  return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
  return !(a == b);
}

}  // namespace platform
