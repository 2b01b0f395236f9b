#pragma once
// MathUtils: geometry and ballistics formulas of the reusable library (segments, circles, lines, aiming).
// Pure float arithmetic, no state: safe from any thread. A formula without a solution answers NaN, which
// callers test with std::isnan; only the line intersection raises (for parallel lines).

#include <cstdint>
#include <stdexcept>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"

namespace Engine {

// Raised by a formula whose input has no answer at all (two parallel lines have no intersection point).
class MathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MathUtils {
 public:
  MathUtils() = delete;

  static float Sqr(float f) { return f * f; }
  // True for 0 as well.
  static bool IsPowerOf2(int32_t x);
  // Both ends included, in either order.
  static bool IsBetween(float x, float border1, float border2);
  // The distance of the point from the ray's line; the ray's direction is a unit vector.
  static float DistanceToLine(const platform::Ray& ray, const platform::Vector3& point);
  // Seconds to fall the height under the physics gravity; NaN when the fall never happens (a negative
  // height, or gravity that pulls upward).
  static float GetDropTime(float height);
  // The point at the angle (degrees, clockwise from straight up) on a circle around the origin.
  static platform::Vector2 GetPointOnCircleOutline(float angle, float radius);
  // The roots of A x^2 + B x + C = 0, x1 the smaller for A > 0; NaN twice without a real root.
  static void SqaureEq(float A, float B, float C, float& x1, float& x2);
  // Where the segment from a to a + v crosses the circle of radius r around c, in the x-y plane: the
  // parameters t of the points a + t v, each NaN when that crossing lies off the segment (t outside 0..1).
  static void CrossLineSegmentAndCircle(const platform::Vector3& a, const platform::Vector3& v,
                                        const platform::Vector3& c, float r, float& t1, float& t2);
  // The crossing of the infinite lines p1-p2 and p3-p4; raises MathError "Two lines are parallel !" for
  // parallel or coincident lines.
  static platform::Vector2 GetLineIntersectionPoint(const platform::Vector2& p1, const platform::Vector2& p2,
                                                    const platform::Vector2& p3, const platform::Vector2& p4);
  // The parameter t of the point of the line c + t d that comes closest to the line a + s b. The lines must
  // not be parallel, and b must have a z component.
  static float ClosestTimeOfApproach(const platform::Vector3& a, const platform::Vector3& b,
                                     const platform::Vector3& c, const platform::Vector3& d);
  // The elevation (radians) at which a shot from a with speed v reaches b under the vertical acceleration g
  // (negative: pulls down). shelter picks the high, lobbed arc, otherwise the flat one. NaN when b is out
  // of reach.
  static float AimAt(const platform::Vector3& a, const platform::Vector3& b, float g, float v, bool shelter);
};

}  // namespace Engine
