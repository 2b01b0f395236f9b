/*
 * Builds rotations from an axis and angle, Euler degrees, a look direction, two directions or a
 * basis, and falls back to the identity where a direction has no usable length. These builders
 * return unit quaternions, and the blends renormalize their results. The plain constructor, Mul
 * and Rotate take components as they come, so a caller that fills in the fields itself must keep
 * the length at 1. The free operators forward to Mul and Rotate, and LookRotation ends in
 * FromBasis.
 */
#pragma once
// Unit quaternion rotations. Quaternion * Vector3 rotates the vector; a * b applies b first, then a.
// Euler angles are degrees applied Z, then X, then Y (so Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x,
// right)
// * AngleAxis(z, forward)); eulerAngles() answers each angle in 0..360.

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  static Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    // normalized() returns an exact zero for a too short axis, so the exact comparison is enough;
    // the result is then the identity.
    if (n.sqrMagnitude() == 0.0f) return {};
    // A quaternion holds half the angle: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
  }

  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
    float hx = xDegrees * Mathf::Deg2Rad * 0.5f;
    float hy = yDegrees * Mathf::Deg2Rad * 0.5f;
    float hz = zDegrees * Mathf::Deg2Rad * 0.5f;
    Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    return Mul(Mul(qy, qx), qz);
  }
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

  // Euler angles in degrees, each in 0..360; at the poles (x = ±90) z is 0 and y carries the turn.
  Vector3 eulerAngles() const {
    // The matrix terms below hold for unit length only, so a drifted quaternion is normalized
    // first.
    Quaternion q = normalized();
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey;
    float ez;
    // In this branch the atan2 arguments share a factor cos(x). Within about 0.26 degrees of a
    // pole that factor nearly vanishes and the angles would be noise, so the other branch reads y
    // from terms that stay large.
    if (std::fabs(sx) < 0.99999f) {
      float m02 = 2.0f * (q.x * q.z + q.w * q.y);
      float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
      float m10 = 2.0f * (q.x * q.y + q.w * q.z);
      float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
      ey = std::atan2(m02, m22);
      ez = std::atan2(m10, m11);
    } else {
      // With z fixed at 0, m00 is cos(y) and m20 is -sin(y).
      float m20 = 2.0f * (q.x * q.z - q.w * q.y);
      float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
      ey = std::atan2(-m20, m00);
      ez = 0.0f;
    }
    // asin and atan2 also give negative angles, so -90 comes back as 270. Since x comes from asin,
    // Euler(100, 0, 0) reads back as about (80, 180, 180), the same rotation in other numbers.
    auto wrap = [](float radians) {
      float d = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
      return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
  }

  // The rotation whose forward (z) axis points along `forward` and whose up axis leans towards `up`.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return {};
    // The order of the operands matters: up (0, 1, 0) crossed with forward (0, 0, 1) gives right
    // (1, 0, 0); swapped, it would give left.
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
      // up is parallel to forward: any perpendicular will do.
      r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up : Vector3::right, f).normalized();
    }
    // f and r are perpendicular unit vectors, so u has unit length without normalizing.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
  }

  // The shortest turn that takes one direction to the other; the lengths of the inputs don't
  // matter.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return {};
    // Opposite directions have a zero cross product and leave the axis open. Any perpendicular
    // axis serves; up replaces right when the input lies along x.
    if (d <= -1.0f + 1e-6f) {
      Vector3 axis = Vector3::Cross(Vector3::right, a);
      if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
      return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle); normalizing turns the
    // pair into the half-angle sine and cosine. From right to up gives (0, 0, 1, 1), normalized to
    // 90 degrees about z.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
  }

  // Rotation from orthonormal axes (the columns of a rotation matrix).
  static Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by s, four times the component it takes from the square root. The choice
    // of branch keeps that divisor away from zero: a half turn about up has trace -1 and m11 = 1,
    // so s = 4 and y = 1, while w is 0 and could not be divided by.
    if (trace > 0.0f) {
      float s = std::sqrt(trace + 1.0f) * 2.0f;
      q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
      float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
      q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
      float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
      q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
      float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
      q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
  }

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(Dot(a, b));
    // Rotations less than about 0.16 degrees apart count as the same, and RotateTowards relies on
    // this exact 0 to avoid a division by zero.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return 2.0f * std::acos(Mathf::Clamp(d, 0.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  static constexpr Quaternion Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    // Dividing by the squared length makes the inverse right for non-unit input too; an all-zero
    // quaternion has none and gives the identity.
    if (n == 0.0f) return {};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
  }

  Quaternion normalized() const {
    float n = std::sqrt(Dot(*this, *this));
    if (n < Mathf::Epsilon) return {};
    return {x / n, y / n, z / n, w / n};
  }
  void Normalize() { *this = normalized(); }

  static Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float t) {
    float d = Dot(a, b);
    // q and -q rotate alike, so flipping b when the dot product is negative makes the blend take
    // the shorter way round.
    if (d < 0.0f) {
      b = {-b.x, -b.y, -b.z, -b.w};
      d = -d;
    }
    // sin(theta) nears zero for close rotations, so these blend linearly. The test also keeps a
    // dot product rounded above 1 away from acos.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float ka = std::sin((1.0f - t) * theta) / s;
    float kb = std::sin(t * theta) / s;
    return Quaternion(a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb)
        .normalized();
  }
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion LerpUnclamped(const Quaternion& a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t)
        .normalized();
  }
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Turns by at most maxDegreesDelta without overshooting: for rotations 90 degrees apart and a
  // step of 30, the fraction is 1/3. A negative step gives a negative fraction and turns away from
  // the target.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
  }

  static constexpr Quaternion Mul(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  static constexpr Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    // v + 2 * cross(q.xyz, cross(q.xyz, v) + w * v)
    Vector3 u(q.x, q.y, q.z);
    // For 90 degrees about up and v = forward, t is (1.4142, 0, 0); t * w adds (1, 0, 0) and the
    // last cross product adds (0, 0, -1), which leaves right (1, 0, 0).
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
  }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Mul(a, b);
}
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
  return Quaternion::Rotate(q, v);
}
// Equal when they rotate alike (q and -q are the same rotation).
inline bool operator==(const Quaternion& a, const Quaternion& b) {
  // Assumes unit length on both sides; the tolerance is the one Angle uses for 0.
  return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
  return !(a == b);
}

}  // namespace platform
