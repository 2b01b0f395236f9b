#include "foundation/utils/MathUtils.h"

#include <cmath>
#include <limits>

#include "platform/render/Physics.h"

namespace Engine {

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The degree-to-radian factor the angle helpers have always used (kept, so points land where they did).
constexpr float kDegToRad = 0.017453292f;
}  // namespace

bool MathUtils::IsPowerOf2(int32_t x) {
  // Unsigned, so that x - 1 wraps for the smallest integer instead of overflowing.
  const auto u = static_cast<uint32_t>(x);
  return (u & (u - 1u)) == 0u;
}

bool MathUtils::IsBetween(float x, float border1, float border2) {
  return (border1 <= x && x <= border2) || (border2 <= x && x <= border1);
}

float MathUtils::DistanceToLine(const platform::Ray& ray, const platform::Vector3& point) {
  return platform::Vector3::Cross(ray.direction, point - ray.origin).magnitude();
}

float MathUtils::GetDropTime(float height) {
  return std::sqrt(-2.0f * height / platform::Physics::gravity.y);
}

platform::Vector2 MathUtils::GetPointOnCircleOutline(float angle, float radius) {
  const float a = angle * kDegToRad;
  return {std::sin(a) * radius, std::cos(a) * radius};
}

void MathUtils::SqaureEq(float A, float B, float C, float& x1, float& x2) {
  const float D = B * B - 4.0f * A * C;
  if (D < 0.0f) {
    x1 = kNaN;
    x2 = kNaN;
    return;
  }
  const float root = std::sqrt(D);
  x1 = (-B - root) / (2.0f * A);
  x2 = (root - B) / (2.0f * A);
}

void MathUtils::CrossLineSegmentAndCircle(const platform::Vector3& a, const platform::Vector3& v,
                                          const platform::Vector3& c, float r, float& t1, float& t2) {
  const float dx = a.x - c.x;
  const float dy = a.y - c.y;
  SqaureEq(v.x * v.x + v.y * v.y, 2.0f * dx * v.x + 2.0f * dy * v.y, dx * dx + dy * dy - r * r, t1, t2);
  // NaN fails both comparisons, so a missing root stays NaN.
  if (t1 < 0.0f || t1 > 1.0f) t1 = kNaN;
  if (t2 < 0.0f || t2 > 1.0f) t2 = kNaN;
}

platform::Vector2 MathUtils::GetLineIntersectionPoint(const platform::Vector2& p1,
                                                      const platform::Vector2& p2,
                                                      const platform::Vector2& p3,
                                                      const platform::Vector2& p4) {
  const float den = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
  if (den == 0.0f) throw MathError("Two lines are parallel !");
  const float b = p1.y * p2.x - p1.x * p2.y;
  const float c = p3.y * p4.x - p3.x * p4.y;
  return {(b * (p4.x - p3.x) - (p2.x - p1.x) * c) / den, (b * (p4.y - p3.y) - (p2.y - p1.y) * c) / den};
}

float MathUtils::ClosestTimeOfApproach(const platform::Vector3& a, const platform::Vector3& b,
                                       const platform::Vector3& c, const platform::Vector3& d) {
  const platform::Vector3 n = platform::Vector3::Cross(b, d).normalized();
  // Slide the first line along n into the plane that holds the second line and runs parallel to b; there
  // the two lines cross, and Q + s b = t d is solved from its x and z components.
  const platform::Vector3 p = a - n * platform::Vector3::Dot(a - c, n);
  const platform::Vector3 q = p - c;
  return (b.x * q.z / b.z - q.x) / (b.x * d.z / b.z - d.x);
}

float MathUtils::AimAt(const platform::Vector3& a, const platform::Vector3& b, float g, float v,
                       bool shelter) {
  const float m = std::sqrt(Sqr(b.x - a.x) + Sqr(b.z - a.z));
  const float h = b.y - a.y;
  const float m2 = m * m;
  // With u the squared horizontal speed the trajectory gives (h^2 + m^2) u^2 + f u + g^2 m^4 / 4 = 0.
  const float f = -m2 * v * v - m2 * h * g;
  const float k = h * h + m2;
  const float discriminant = f * f - k * g * g * m2 * m2;
  if (discriminant < 0.0f) return kNaN;
  // The smaller horizontal speed is the steeper arc.
  const float root = std::sqrt(discriminant);
  const float u = ((shelter ? -root : root) - f) / (2.0f * k);
  const float horizontalSpeed = std::sqrt(u);
  const float theta = std::acos(horizontalSpeed / v);
  const float flight = m / horizontalSpeed;
  // The squared equation holds for theta and -theta alike: keep the one whose arc ends nearer the target.
  const float fall = g * flight * flight / 2.0f;
  const float heightUp = a.y + v * std::sin(theta) * flight + fall;
  const float heightDown = a.y + v * std::sin(-theta) * flight + fall;
  return std::fabs(heightDown - b.y) < std::fabs(heightUp - b.y) ? -theta : theta;
}

}  // namespace Engine
