// A box's sight told from its centre and extents agrees with its eight corners' wherever it answers, and
// it answers for boxes clear of the planes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/BoxSight.h"

namespace {

using platform::Matrix4x4;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;
using platform::detail::BoxSight;
using platform::detail::QuickSight;
using platform::detail::SightByCorners;
using platform::detail::SightView;

// A camera at the origin looking down -z, 60 degrees tall, 16:9, as the draw list makes its view.
SightView Perspective(float nearPlane = 0.3f) {
  const float h = std::tan(30.0f * platform::Mathf::Deg2Rad);
  return {Vector2(h * 16.0f / 9.0f, h), nearPlane, false};
}
SightView Orthographic(float nearPlane = 0.3f) { return {Vector2(8.0f, 4.5f), nearPlane, true}; }

// A unit box's way to the eye, placed at its centre.
Matrix4x4 At(const Vector3& centre, const Quaternion& turn = Quaternion(), const Vector3& scale = Vector3::one) {
  return Matrix4x4::TRS(centre, turn, scale);
}

enum class Told { Seen, Unseen, Not };

struct Case {
  std::string name;
  SightView view;
  Matrix4x4 toEye;
  Told told;
  bool inFront = false;  // when told
  Vector3 lo{-0.5f, -0.5f, -0.5f}, hi{0.5f, 0.5f, 0.5f};
};

TEST(BoxSightTest, ABoxClearOfThePlanesIsToldAsItsCornersTellItAndOneNearAPlaneIsLeftToThem) {
  const SightView p = Perspective();
  const SightView o = Orthographic();
  const float h = p.half.x;  // the right side's slope
  const Quaternion turned = Quaternion::Euler(30.0f, 45.0f, 10.0f);
  const std::vector<Case> cases{
      {"inside, perspective", p, At({0, 0, -10}), Told::Seen, true},
      {"inside, turned and stretched", p, At({1, -1, -12}, turned, {3, 0.5f, 2}), Told::Seen, true},
      {"crossing the right side", p, At({h * 10.0f, 0, -10}), Told::Not},
      {"touching the right side from inside", p, At({h * 10.0f - 0.5f, 0, -10.5f}), Told::Not},
      {"beyond the left side", p, At({-h * 10.0f - 3.0f, 0, -10}), Told::Unseen, true},
      {"above the top", p, At({0, 9, -10}), Told::Unseen, true},
      {"crossing the near plane", p, At({0, 0, -0.5f}), Told::Not},
      {"wholly before the near plane", p, At({0, 0, -0.1f}, Quaternion(), {0.1f, 0.1f, 0.1f}), Told::Unseen, false},
      {"behind the camera", p, At({0, 0, 5}), Told::Unseen, false},
      {"reaching behind the camera", p, At({0, 0, -1}, Quaternion(), {1, 1, 4}), Told::Not},
      {"nothing nearer than the eye's plane", Perspective(0.0f), At({0, 0, -0.5f}), Told::Not},
      {"orthographic, inside", o, At({3, 2, -5}), Told::Seen, true},
      {"orthographic, beyond the right side", o, At({9, 0, -5}), Told::Unseen, true},
      {"orthographic, crossing the top", o, At({0, 4.5f, -5}), Told::Not},
      {"orthographic, crossing the near plane", o, At({0, 0, -0.5f}), Told::Not},
      {"orthographic, no near plane to speak of", Orthographic(-100.0f), At({0, 0, 5}), Told::Seen, true},
      {"given upside down", p, At({0, 0, -10}), Told::Seen, true, {0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}},
      {"a flat box", p, At({0, 0, -10}), Told::Seen, true, {-1, 0, -1}, {1, 0, 1}},
      {"a point", p, At({0, 0, -10}), Told::Seen, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoxSight corners = SightByCorners(c.lo, c.hi, c.toEye, c.view);
    BoxSight quick{true, true};
    const bool told = QuickSight(c.lo, c.hi, c.toEye, c.view, quick);
    ASSERT_EQ(told, c.told != Told::Not);
    if (!told) continue;
    EXPECT_EQ(quick.seen, c.told == Told::Seen);
    EXPECT_EQ(quick.inFront, c.inFront);
    EXPECT_EQ(quick.seen, corners.seen);
    EXPECT_EQ(quick.inFront, corners.inFront);
  }
}

TEST(BoxSightTest, AnUnusableWayOrBoxIsLeftToTheCorners) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Matrix4x4 withNan = At({0, 0, -10});
  withNan.m[0][0] = nan;
  Matrix4x4 huge = At({0, 0, -10}, Quaternion(), {1e35f, 1e35f, 1e35f});
  const std::vector<Case> cases{
      {"a NaN in the way", Perspective(), withNan, Told::Not},
      {"a way past any float corner", Perspective(), huge, Told::Not},
      {"an endless box", Perspective(), At({0, 0, -10}), Told::Not, false, {-inf, 0, 0}, {0, 0, 0}},
      {"a NaN corner", Perspective(), At({0, 0, -10}), Told::Not, false, {nan, 0, 0}, {0, 0, 0}},
      {"a view without width", {Vector2(0, 1), 0.3f, false}, At({0, 0, -10}), Told::Not},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxSight quick;
    EXPECT_FALSE(QuickSight(c.lo, c.hi, c.toEye, c.view, quick));
  }
}

// Boxes of every size, turn and scale, many set with a corner a rounding step from a side or the near plane:
// wherever the quick answer is given it is the corners' answer, and it is given for most boxes.
TEST(BoxSightTest, OverManyBoxesTheQuickAnswerIsTheCornersAnswerWheneverItIsGiven) {
  std::mt19937 random(20261220);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const std::vector<SightView> views{Perspective(), Perspective(0.01f), Orthographic(), Orthographic(-2.0f)};
  int told = 0, clear = 0;
  constexpr int kBoxes = 40000;
  for (int n = 0; n < kBoxes; ++n) {
    const SightView& view = views[static_cast<std::size_t>(n) % views.size()];
    const Quaternion turn = Quaternion::Euler(unit(random) * 180.0f, unit(random) * 180.0f, unit(random) * 180.0f);
    const Vector3 scale(std::exp2(unit(random) * 3.0f), std::exp2(unit(random) * 3.0f), std::exp2(unit(random) * 3.0f));
    const float depth = std::exp2(unit(random) * 6.0f);
    Vector3 centre(unit(random) * depth, unit(random) * depth * 0.6f, -depth + unit(random));
    const Vector3 lo(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f);
    const Vector3 hi = lo + Vector3(std::fabs(unit(random)), std::fabs(unit(random)), std::fabs(unit(random)));
    Matrix4x4 toEye = At(centre, turn, scale);
    if (n % 3 == 0) {
      // Slide the box so its first corner lies on the right side or the near plane, to the float.
      const Vector3 corner = toEye.MultiplyPoint3x4(lo);
      const float d = -corner.z;
      if (n % 2 == 0 && !view.orthographic && d > 0.0f) {
        toEye.m[0][3] += view.half.x * d - corner.x;
      } else {
        toEye.m[2][3] += -view.nearPlane - corner.z;
      }
    }
    const BoxSight corners = SightByCorners(lo, hi, toEye, view);
    BoxSight quick;
    if (!QuickSight(lo, hi, toEye, view, quick)) continue;
    ++told;
    if (n % 3 != 0) ++clear;
    ASSERT_EQ(quick.seen, corners.seen) << "box " << n;
    ASSERT_EQ(quick.inFront, corners.inFront) << "box " << n;
  }
  // Two thirds of the boxes are not set on a plane; most of those are told.
  EXPECT_GT(clear, kBoxes / 3) << told;
}

}  // namespace
