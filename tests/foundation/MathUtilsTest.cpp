// The geometry and ballistics formulas: tables of cases per formula, the degenerate inputs that must answer
// NaN or raise, and the aiming angle checked against the flight it predicts.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/utils/MathUtils.h"
#include "platform/render/Physics.h"

using Engine::MathUtils;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kTolerance = 1e-5f;

// NaN expected means NaN answered.
void ExpectSame(float expected, float actual, const std::string& where) {
  // NaN compares unequal to everything, itself included, so EXPECT_NEAR could not pass for an
  // expected NaN.
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << where << ": " << actual;
  else
    EXPECT_NEAR(actual, expected, kTolerance) << where;
}

// The height of a shot from a at the elevation angle when it has covered the horizontal distance to b.
float HeightOverTarget(const Vector3& a, const Vector3& b, float g, float v, float angle) {
  // The horizontal speed v * cos(angle) stays constant, so the flight time is the ground distance
  // divided by it. The gravity g is signed, negative for a downward pull, which is why its term is
  // added below. The speed must not be 0 nor the angle vertical, as both make the divisor vanish.
  const float m = std::hypot(b.x - a.x, b.z - a.z);
  const float t = m / (v * std::cos(angle));
  return a.y + v * std::sin(angle) * t + g * t * t / 2.0f;
}

}  // namespace

TEST(MathUtils, SmallPredicates) {
  // The lowest integer counts as a power of 2: it has one bit set, as in wrapping arithmetic.
  struct {
    int32_t x;
    bool expected;
  } powers[] = {{0, true},  {1, true},   {2, true},   {64, true},     {1 << 30, true},
                {6, false}, {63, false}, {-1, false}, {INT_MIN, true}};
  for (const auto& c : powers) EXPECT_EQ(MathUtils::IsPowerOf2(c.x), c.expected) << c.x;

  // The borders may come in either order and both belong to the range; NaN lies in no range.
  struct {
    float x, border1, border2;
    bool expected;
  } between[] = {{5, 10, 1, true},  {10, 10, 1, true},  {1, 10, 1, true}, {5, 1, 10, true},
                 {0, 10, 1, false}, {11, 1, 10, false}, {3, 3, 3, true},  {kNaN, 1, 10, false}};
  for (const auto& c : between)
    EXPECT_EQ(MathUtils::IsBetween(c.x, c.border1, c.border2), c.expected)
        << c.x << " in " << c.border1 << ".." << c.border2;

  EXPECT_FLOAT_EQ(MathUtils::Sqr(-3.0f), 9.0f);
}

TEST(MathUtils, DistanceToLineIsThePerpendicularDistance) {
  // The expected value is what remains of the offset once its part along the line is taken away.
  // In the first case (5, 3, 4) loses its x and leaves (3, 4), length 5; in the last, (0, 2, 0)
  // projects onto (1, 1, 0) and leaves (-1, 1, 0), length about 1.414.
  struct {
    Vector3 origin, direction, point;
    float expected;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {5, 3, 4}, 5.0f},
      {{0, 0, 0}, {1, 0, 0}, {-7, 0, 0}, 0.0f},  // behind the origin, still on the line
      {{1, 1, 1}, {0, 0, 2}, {1, 4, 9}, 3.0f},   // the ray's direction is made a unit vector
      {{0, 0, 0}, {1, 1, 0}, {0, 2, 0}, std::sqrt(2.0f)},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(MathUtils::DistanceToLine(platform::Ray(c.origin, c.direction), c.point), c.expected,
                kTolerance);
}

TEST(MathUtils, DropTimeFollowsThePhysicsGravity) {
  // Gravity is global state that other tests may read, so it is put back at the end. The checks in
  // between do not return early on failure, so the restoring line is still reached; an ASSERT
  // placed here could skip it.
  const Vector3 saved = platform::Physics::gravity;
  platform::Physics::gravity = {0.0f, -9.81f, 0.0f};
  // Free fall takes the root of 2 * height / gravity: 2 * 4.905 / 9.81 is 1, so one second. With
  // the weaker gravity below, 2 * 4 / 2 is 4 and the root is 2.
  ExpectSame(1.0f, MathUtils::GetDropTime(4.905f), "one second");
  ExpectSame(2.0f, MathUtils::GetDropTime(19.62f), "two seconds");
  ExpectSame(0.0f, MathUtils::GetDropTime(0.0f), "no height");
  ExpectSame(kNaN, MathUtils::GetDropTime(-1.0f), "a negative height never falls");
  platform::Physics::gravity = {0.0f, -2.0f, 0.0f};
  ExpectSame(2.0f, MathUtils::GetDropTime(4.0f), "weaker gravity");
  platform::Physics::gravity = {0.0f, 9.81f, 0.0f};
  // With the pull reversed the quotient under the root turns negative, just as it does for a
  // negative height.
  ExpectSame(kNaN, MathUtils::GetDropTime(4.905f), "gravity pulling up");
  platform::Physics::gravity = saved;
}

TEST(MathUtils, PointsOnTheCircleRunClockwiseFromTheTop) {
  // Angles are in degrees, with x as radius * sin and y as radius * cos. Negative angles and more
  // than a full turn wrap round: -90 gives the same point as 270, and 450 the same as 90.
  struct {
    float angle, radius;
    Vector2 expected;
  } cases[] = {
      {0, 1, {0, 1}},    {90, 2, {2, 0}},   {180, 1, {0, -1}},
      {270, 1, {-1, 0}}, {-90, 1, {-1, 0}}, {45, std::sqrt(2.0f), {1, 1}},
      {450, 3, {3, 0}},  {30, 0, {0, 0}},
  };
  for (const auto& c : cases) {
    const Vector2 p = MathUtils::GetPointOnCircleOutline(c.angle, c.radius);
    // Sines and cosines of angles such as 180 degrees do not come out as exactly 0 in floating
    // point, hence a tolerance even for whole coordinates.
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.angle << "°";
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.angle << "°";
  }
}

TEST(MathUtils, SquareEquationRoots) {
  struct {
    // The order of the roots fits x1 = (-B - root) / 2A and x2 = (-B + root) / 2A. For A = -1, B =
    // 0, C = 4 the root of the discriminant is 4, so x1 = -4 / -2 = 2 and x2 = -2; callers cannot
    // take x1 as the smaller one.
    float A, B, C, x1, x2;
  } cases[] = {
      {1, -3, 2, 1, 2},  {1, 0, 1, kNaN, kNaN},  // no real root
      {1, 2, 1, -1, -1},                         // a double root
      {2, 0, -8, -2, 2}, {-1, 0, 4, 2, -2},      // a downward parabola gives the larger root first
  };
  for (const auto& c : cases) {
    // No expected root is 0, so an output that is left unwritten fails the comparison.
    float x1 = 0, x2 = 0;
    MathUtils::SqaureEq(c.A, c.B, c.C, x1, x2);
    const std::string where = std::to_string(c.A) + "," + std::to_string(c.B) + "," + std::to_string(c.C);
    ExpectSame(c.x1, x1, where + " x1");
    ExpectSame(c.x2, x2, where + " x2");
  }
}

TEST(MathUtils, SegmentAndCircleCrossings) {
  struct {
    const char* name;
    Vector3 a, v, c;
    // The times are fractions of v, t1 for entering the circle and t2 for leaving it. From x = -2
    // with v = 4, the edges at -1 and 1 are met at 0.25 and 0.75. A crossing outside 0 to 1 is NaN
    // on its own: a start at the centre has its entry at -0.5, so only t2 is given, while a touch
    // at exactly 1 still counts.
    float r, t1, t2;
  } cases[] = {
      {"through", {-2, 0, 0}, {4, 0, 0}, {0, 0, 0}, 1, 0.25f, 0.75f},
      {"the end touches", {-2, 0, 0}, {1, 0, 0}, {0, 0, 0}, 1, 1.0f, kNaN},
      {"stops short", {-2, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}, 1, kNaN, kNaN},
      {"starts inside", {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, 1, kNaN, 0.5f},
      {"passes by", {-2, 2, 0}, {4, 0, 0}, {0, 0, 0}, 1, kNaN, kNaN},
      {"grazes", {-2, 1, 0}, {4, 0, 0}, {0, 0, 0}, 1, 0.5f, 0.5f},
      {"z is ignored", {-2, 0, 7}, {4, 0, -3}, {0, 0, 100}, 1, 0.25f, 0.75f},
      {"off centre, diagonal", {0, 0, 0}, {4, 4, 0}, {2, 2, 0}, std::sqrt(2.0f), 0.25f, 0.75f},
      {"a segment of no length", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, kNaN, kNaN},
  };
  for (const auto& c : cases) {
    float t1 = 0, t2 = 0;
    MathUtils::CrossLineSegmentAndCircle(c.a, c.v, c.c, c.r, t1, t2);
    ExpectSame(c.t1, t1, std::string(c.name) + " t1");
    ExpectSame(c.t2, t2, std::string(c.name) + " t2");
  }
}

TEST(MathUtils, LineIntersection) {
  struct {
    // The points only define endless lines, not segments. In the third case y = x + 1 meets y = -x
    // at x = -0.5, outside both pairs.
    Vector2 p1, p2, p3, p4, expected;
  } cases[] = {
      {{0, 0}, {1, 1}, {0, 1}, {1, 0}, {0.5f, 0.5f}},
      {{0, 0}, {2, 0}, {1, -1}, {1, 1}, {1, 0}},
      {{0, 1}, {1, 2}, {0, 0}, {1, -1}, {-0.5f, 0.5f}},  // lines off the origin
      {{0, 0}, {1, 0}, {5, 5}, {5, 6}, {5, 0}},          // the crossing lies beyond both point pairs
  };
  for (const auto& c : cases) {
    const Vector2 p = MathUtils::GetLineIntersectionPoint(c.p1, c.p2, c.p3, c.p4);
    EXPECT_NEAR(p.x, c.expected.x, kTolerance);
    EXPECT_NEAR(p.y, c.expected.y, kTolerance);
  }
}

TEST(MathUtils, ParallelAndCoincidentLinesRaise) {
  struct {
    Vector2 p1, p2, p3, p4;
  } cases[] = {
      {{0, 0}, {1, 1}, {0, 1}, {1, 2}},  // parallel
      {{0, 0}, {1, 1}, {2, 2}, {3, 3}},  // one line
      {{0, 0}, {0, 0}, {1, 0}, {1, 1}},  // no direction at all
  };
  for (const auto& c : cases) {
    // A plain try block is used so that the message can be compared as well as the type. An
    // exception of another type is not caught here and fails the test through the framework.
    try {
      MathUtils::GetLineIntersectionPoint(c.p1, c.p2, c.p3, c.p4);
      ADD_FAILURE() << "no error raised";
    } catch (const Engine::MathError& e) {
      EXPECT_STREQ(e.what(), "Two lines are parallel !");
    }
  }
}

TEST(MathUtils, ClosestTimeOfApproachOfSkewLines) {
  struct {
    Vector3 a, b, c, d;
    // The lines are a + t * b and c + s * d, and the expected value is s, the parameter of the
    // second line only. In the second case x runs from -3 at 2 per unit and is level with the
    // first line after 1.5.
    float expected;
  } cases[] = {
      {{0, 1, 0}, {0, 0, 1}, {-1, 0, 5}, {1, 0, 0}, 1.0f},
      {{0, 1, 0}, {0, 0, 1}, {-3, 0, 5}, {2, 0, 0}, 1.5f},   // the parameter counts d's length
      {{0, 0, 0}, {1, 0, 1}, {0, 2, 10}, {1, 0, 0}, 10.0f},  // a slanted first line
      {{0, 0, 0}, {0, 0, 1}, {4, 0, 3}, {-1, 0, 0}, 4.0f},   // lines that really cross
  };
  for (const auto& c : cases)
    EXPECT_NEAR(MathUtils::ClosestTimeOfApproach(c.a, c.b, c.c, c.d), c.expected, kTolerance);
}

TEST(MathUtils, AimAtFindsArcsThatLandOnTheTarget) {
  constexpr float g = -9.81f;
  struct {
    const char* name;
    Vector3 a, b;
    float v;
  } cases[] = {
      {"level", {0, 0, 0}, {5, 0, 0}, 10},       {"level along z", {1, 0, 1}, {1, 0, 8}, 12},
      {"uphill", {0, 0, 0}, {3, 2, 4}, 15},      {"downhill", {0, 5, 0}, {6, 0, 0}, 10},
      {"far below", {0, 0, 0}, {1, -10, 0}, 20},  // the flat shot points downward
  };
  for (const auto& c : cases) {
    const float flat = MathUtils::AimAt(c.a, c.b, g, c.v, false);
    const float lobbed = MathUtils::AimAt(c.a, c.b, g, c.v, true);
    // A NaN ends the test here, before the comparisons below can add failures that only repeat it.
    ASSERT_FALSE(std::isnan(flat)) << c.name;
    ASSERT_FALSE(std::isnan(lobbed)) << c.name;
    EXPECT_LT(flat, lobbed) << c.name;
    // The angles are verified by flying the shot instead of against a table, so both solutions go
    // through the same check. The tolerance is wider than elsewhere because the height passes
    // through trigonometric functions and a squared time, which adds up rounding errors.
    EXPECT_NEAR(HeightOverTarget(c.a, c.b, g, c.v, flat), c.b.y, 1e-2f) << c.name << " flat";
    EXPECT_NEAR(HeightOverTarget(c.a, c.b, g, c.v, lobbed), c.b.y, 1e-2f) << c.name << " lobbed";
  }

  // Angles are in radians. On level ground the two solutions add up to a right angle, so they lie
  // on either side of 45°: for 5 units at speed 10 they are about 14.7° and 75.3°.
  const float quarter = std::acos(0.0f) / 2.0f;  // 45°
  EXPECT_LT(MathUtils::AimAt({0, 0, 0}, {5, 0, 0}, g, 10, false), quarter);
  EXPECT_GT(MathUtils::AimAt({0, 0, 0}, {5, 0, 0}, g, 10, true), quarter);
  EXPECT_LT(MathUtils::AimAt({0, 0, 0}, {1, -10, 0}, g, 20, false), 0.0f);
}

TEST(MathUtils, AimAtOutOfReachIsNaN) {
  struct {
    const char* name;
    Vector3 a, b;
    float g, v;
  } cases[] = {
      {"too far", {0, 0, 0}, {20, 0, 0}, -9.81f, 10},  // the range at 45° is about 10.2
      {"too high", {0, 0, 0}, {1, 10, 0}, -9.81f, 5},
      {"no speed", {0, 0, 0}, {5, 0, 0}, -9.81f, 0},
      {"on the start", {2, 3, 4}, {2, 3, 4}, -9.81f, 10},
  };
  for (const auto& c : cases) {
    // Out of reach neither arc exists, so the choice between flat and lobbed must make no
    // difference.
    EXPECT_TRUE(std::isnan(MathUtils::AimAt(c.a, c.b, c.g, c.v, false))) << c.name;
    EXPECT_TRUE(std::isnan(MathUtils::AimAt(c.a, c.b, c.g, c.v, true))) << c.name;
  }
}
