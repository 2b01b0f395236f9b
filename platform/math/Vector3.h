/*
 * Supplies the direction and position arithmetic that the quaternion, Vector2 and Vector4 types
 * build on. Products, projections and angles are static functions that leave their arguments
 * alone; Normalize and the compound operators change the vector in place. Near-zero lengths are
 * caught before a helper divides by them, so normalized and Project return zero and Angle returns
 * 0 for such input.
 */
#pragma once
// Three-component float vector. World space is y-up and left-handed (x right, y up, z forward).
// == compares approximately (squared distance below 1e-10), as the engine does, so positions computed two
// ways compare equal; use ExactlyEqual where bit-equality matters.

#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  // z may be left out, giving a point in the z = 0 plane.
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;

  // Unchecked: any index other than 0 and 1 reads or writes z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // The unit vector in the same direction; zero for (near-)zero vectors.
  Vector3 normalized() const {
    float m = magnitude();
    // The result is an exact zero vector for lengths up to 1e-5; Quaternion tests for that zero to
    // detect a missing direction.
    return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // s must not be zero, as nothing here guards the division.
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the arguments negates the result: right crossed with up gives forward (0, 0, 1), up
  // crossed with right gives back.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d(target.x - current.x, target.y - current.y, target.z - current.z);
    float m = d.magnitude();
    // Hands back target unchanged once it is within reach, so repeated calls arrive exactly. A
    // negative step fails the first test and moves away from the target.
    if (m <= maxDistanceDelta || m == 0.0f) return target;
    float k = maxDistanceDelta / m;
    return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k};
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.sqrMagnitude();
    // A vector within the limit comes back untouched, which also keeps a zero length out of the
    // division below.
    if (sq <= maxLength * maxLength) return v;
    float k = maxLength / std::sqrt(sq);
    return {v.x * k, v.y * k, v.z * k};
  }
  static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return {};
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0,
    // 0) has dot product 6 and square 4, so k = 1.5 and the result is (3, 0, 0).
    float k = Dot(v, onNormal) / sq;
    return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
  }
  // What remains after Project's part is taken away: (3, 4, 0) with normal (2, 0, 0) leaves (0, 4,
  // 0). A near-zero normal removes nothing and v comes back whole.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    Vector3 p = Project(v, planeNormal);
    return {v.x - p.x, v.y - p.y, v.z - p.z};
  }
  // Unsigned angle in degrees between two directions.
  static float Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // A zero vector has no direction; the angle is then reported as 0 instead of dividing by zero.
    if (denominator < 1e-15f) return 0.0f;
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
  }
  // The angle from one vector to the other, negative when the turn is clockwise looking along the axis.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float angle = Angle(from, to);
    // The axis decides the sign alone; the angle is still measured directly between the vectors,
    // not around the axis. Forward to right about up has the cross product (0, 1, 0), so it is
    // +90. Opposite vectors have a zero cross product and give +180.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
  }
  // Component by component, so folding points through Min and Max yields the corners of their
  // bounding box.
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  // Compares with float ==, so 0 equals -0 and a NaN component makes the vector unequal even to
  // itself.
  static constexpr bool ExactlyEqual(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
};

// These need the complete type, hence their place after the struct.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(Vector3 a, const Vector3& b) {
  return a += b;
}
constexpr Vector3 operator-(Vector3 a, const Vector3& b) {
  return a -= b;
}
constexpr Vector3 operator*(Vector3 a, float s) {
  return a *= s;
}
constexpr Vector3 operator*(float s, Vector3 a) {
  return a *= s;
}
constexpr Vector3 operator/(Vector3 a, float s) {
  return a /= s;
}
// The bound is on the squared distance, so the tolerance is 1e-5 in length and does not grow with
// the size of the coordinates.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
  return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
  return !(a == b);
}

}  // namespace platform
