/*
 * Builds, combines, inverts and applies 4x4 transforms. The factories fill in a matrix that starts
 * as all zeros, operator* chains matrices so that the right-hand one acts first, and the Multiply
 * methods carry points or directions through the result. Translation sits in the last column, and
 * the bottom row is 0 0 0 1 except after a perspective projection, or in matrices filled by hand
 * or derived by other operations. The determinant and the inverse both rest on the same set of 2x2
 * minors.
 */
#pragma once
// 4x4 float matrix acting on column vectors (M * v), indexed m[row][col]. Projections follow the OpenGL
// convention the engine uses: clip z in -1..1, and camera space looks down -z (a camera's world-to-camera
// matrix flips z, since world space is left-handed).

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace platform {

struct Matrix4x4 {
  // Zero by default, not identity. Elements lie row after row in memory, so the flat index used by
  // Minors and inverse() is row * 4 + col.
  float m[4][4] = {};

  static const Matrix4x4 zero;
  static const Matrix4x4 identity;

  constexpr float& operator()(int row, int col) { return m[row][col]; }
  constexpr float operator()(int row, int col) const { return m[row][col]; }

  constexpr Vector4 GetColumn(int c) const { return {m[0][c], m[1][c], m[2][c], m[3][c]}; }
  constexpr Vector4 GetRow(int r) const { return {m[r][0], m[r][1], m[r][2], m[r][3]}; }
  constexpr void SetColumn(int c, const Vector4& v) {
    m[0][c] = v.x;
    m[1][c] = v.y;
    m[2][c] = v.z;
    m[3][c] = v.w;
  }
  constexpr void SetRow(int r, const Vector4& v) {
    m[r][0] = v.x;
    m[r][1] = v.y;
    m[r][2] = v.z;
    m[r][3] = v.w;
  }
  // The last column is where the matrix takes the origin, provided the bottom row is 0 0 0 1.
  constexpr Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }

  static constexpr Matrix4x4 Translate(const Vector3& t) {
    Matrix4x4 r = Identity();
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
  }
  static constexpr Matrix4x4 Scale(const Vector3& s) {
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    // Without this 1 a transformed point would get w = 0, and a translation multiplied in from the
    // left would vanish.
    r.m[3][3] = 1.0f;
    return r;
  }
  static constexpr Matrix4x4 Rotate(const Quaternion& q) {
    // Expects a unit quaternion; another length gives a matrix that is no pure rotation. For 90
    // degrees about z, q = (0, 0, 0.7071, 0.7071), so zz and wz are 0.5: m[0][0] becomes 0,
    // m[1][0] becomes 1, and the x axis turns onto y.
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0][0] = 1.0f - 2.0f * (yy + zz);
    r.m[0][1] = 2.0f * (xy - wz);
    r.m[0][2] = 2.0f * (xz + wy);
    r.m[1][0] = 2.0f * (xy + wz);
    r.m[1][1] = 1.0f - 2.0f * (xx + zz);
    r.m[1][2] = 2.0f * (yz - wx);
    r.m[2][0] = 2.0f * (xz - wy);
    r.m[2][1] = 2.0f * (yz + wx);
    r.m[2][2] = 1.0f - 2.0f * (xx + yy);
    r.m[3][3] = 1.0f;
    return r;
  }
  // Translation * Rotation * Scale: scales first, then rotates, then moves.
  static constexpr Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    // Same result as multiplying three matrices, with less work: scaling from the right multiplies
    // whole columns of the rotation, and translating from the left only fills the last column.
    // With no rotation, scale 2 and t.x = 5, the point x = 1 lands on 7.
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
      r.m[row][0] *= s.x;
      r.m[row][1] *= s.y;
      r.m[row][2] *= s.z;
    }
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
  }
  static constexpr Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                                   float zFar) {
    // Maps left..right and bottom..top to -1..1. Depth is negated because the camera looks down
    // -z: z = -zNear gives -1 and z = -zFar gives 1. The two bounds of each pair must differ, as
    // their difference is a divisor.
    Matrix4x4 r;
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = -2.0f / (zFar - zNear);
    r.m[0][3] = -(right + left) / (right - left);
    r.m[1][3] = -(top + bottom) / (top - bottom);
    r.m[2][3] = -(zFar + zNear) / (zFar - zNear);
    r.m[3][3] = 1.0f;
    return r;
  }
  // fovDegrees is the vertical field of view.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of half the angle: 90 degrees gives 1, so a point as far up as it is deep lands on
    // the top edge. Dividing by aspect below narrows x for a wide screen.
    float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    r.m[2][2] = (zFar + zNear) / (zNear - zFar);
    r.m[2][3] = 2.0f * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, the distance in front of the camera, so the later division by w shrinks
    // far things. m[3][3] must stay 0 for this. At z = -zNear the z row gives -zNear, which
    // divided by w = zNear is -1.
    r.m[3][2] = -1.0f;
    return r;
  }

  constexpr Matrix4x4 transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
  }

  constexpr float determinant() const { return Minors(*this).Determinant(); }

  // The inverse; the zero matrix when this one is singular.
  constexpr Matrix4x4 inverse() const {
    const float* a = &m[0][0];
    const Minors minor(*this);
    const auto [s0, s1, s2, s3, s4, s5] = minor.s;
    const auto [c0, c1, c2, c3, c4, c5] = minor.c;
    float det = minor.Determinant();
    Matrix4x4 r;
    // Only an exact zero counts as singular, for instance after a scale of 0 on one axis; a nearly
    // singular matrix still gets inverted, with very large elements.
    if (det == 0.0f) return r;
    float k = 1.0f / det;
    float* b = &r.m[0][0];
    // Each element is a signed 3x3 cofactor, already transposed, built from the shared minors and
    // divided by the determinant. For the diagonal 2, 4, 5, 1: c5 = 5, the determinant is 40, and
    // b[0] = 4 * 5 / 40 = 0.5.
    b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * k;
    b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * k;
    b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * k;
    b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * k;
    b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * k;
    b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * k;
    b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * k;
    b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * k;
    b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * k;
    b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * k;
    b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * k;
    b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * k;
    b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * k;
    b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * k;
    b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * k;
    b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * k;
    return r;
  }

  // A point through the full matrix, divided by w (projections).
  constexpr Vector3 MultiplyPoint(const Vector3& p) const {
    Vector3 r = MultiplyPoint3x4(p);
    float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
    // With w = 0 the point has no finite image, so it is returned undivided.
    if (w == 0.0f) return r;
    return r / w;
  }
  // A point through an affine matrix (no projection).
  constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  // A direction: no translation.
  constexpr Vector3 MultiplyVector(const Vector3& v) const {
    // Scale still applies, so a unit direction may come out with another length.
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }

 private:
  // The 2x2 minors of the upper (s) and lower (c) row pairs, shared by the determinant and the inverse.
  struct Minors {
    // Entries 0 to 5 of both arrays belong to the column pairs 01, 02, 03, 12, 13 and 23, in that
    // order. The formulas in inverse() depend on it.
    float s[6]{};
    float c[6]{};
    constexpr explicit Minors(const Matrix4x4& matrix) {
      const float* a = &matrix.m[0][0];
      s[0] = a[0] * a[5] - a[4] * a[1], s[1] = a[0] * a[6] - a[4] * a[2], s[2] = a[0] * a[7] - a[4] * a[3];
      s[3] = a[1] * a[6] - a[5] * a[2], s[4] = a[1] * a[7] - a[5] * a[3], s[5] = a[2] * a[7] - a[6] * a[3];
      c[5] = a[10] * a[15] - a[14] * a[11], c[4] = a[9] * a[15] - a[13] * a[11], c[3] = a[9] * a[14] - a[13] * a[10];
      c[2] = a[8] * a[15] - a[12] * a[11], c[1] = a[8] * a[14] - a[12] * a[10], c[0] = a[8] * a[13] - a[12] * a[9];
    }
    constexpr float Determinant() const {
      // Laplace expansion over the upper two rows: each s is paired with the c of the two columns
      // it leaves out, so the indices in a product add up to 5.
      return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
  };

  // A function, so that Translate can use it inside the class, where the identity constant has no
  // value yet.
  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
    return r;
  }
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity = Matrix4x4::Identity();

// a * b applied to a vector acts as b first, then a, so the order matters. The result is built in
// a separate matrix, which keeps m = m * n correct.
constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}
constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z + a.m[0][3] * v.w,
          a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z + a.m[1][3] * v.w,
          a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z + a.m[2][3] * v.w,
          a.m[3][0] * v.x + a.m[3][1] * v.y + a.m[3][2] * v.z + a.m[3][3] * v.w};
}
constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  // Exact comparison, element by element: matrices computed along different routes may differ by
  // rounding alone and then count as unequal.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (a.m[i][j] != b.m[i][j]) return false;
  return true;
}

}  // namespace platform
