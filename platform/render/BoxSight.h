#pragma once
// Whether a camera sees a box, and whether the box lies wholly in front of its near plane, told from the
// box's corners in eye space (right-handed, looking down -z) — and, for most boxes, without them: a box
// whose corners all lie well inside the view, or well beyond one of its sides, or well behind its near
// plane, is told from its centre and extents alone, with the answers the corners give.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform::detail {

// What of a camera's projection a box's sight depends on.
struct SightView {
  Vector2 half;  // half extents of the view at distance 1 (perspective) or at any distance
  float nearPlane = 0.3f;
  bool orthographic = false;
};

// Whether a point in eye space lies in front of the near plane (and, in perspective, off the camera's
// plane): what the clipping path keeps whole.
inline bool InFront(const Vector3& eye, const SightView& view) {
  return -eye.z - view.nearPlane >= 0.0f && (view.orthographic || -eye.z > 1e-6f);
}

// A box's corners through toEye, corner i taking hi where bit 0 / 1 / 2 of i is set for x / y / z.
using EyeCorners = std::array<Vector3, 8>;
inline void CornersToEye(const Vector3& lo, const Vector3& hi, const Matrix4x4& toEye, EyeCorners& eyes) {
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    eyes[static_cast<std::size_t>(i)] = toEye.MultiplyPoint3x4(corner);
  }
}

// Whether any part of a box, given by its corners in eye space, lies in the camera's view. A perspective
// box reaching behind the camera counts as seen: conservative, never a missed first sight.
inline bool SeesCorners(const SightView& view, const EyeCorners& eyes) {
  float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY, minD = INFINITY, maxD = -INFINITY;
  bool behind = false;
  for (const Vector3& eye : eyes) {
    float depth = -eye.z;
    minD = std::min(minD, depth);
    maxD = std::max(maxD, depth);
    float x = eye.x, y = eye.y;
    if (!view.orthographic) {
      if (depth <= 1e-6f) {
        behind = true;
        continue;
      }
      x /= depth;
      y /= depth;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  if (maxD < view.nearPlane) return false;
  if (behind) return true;
  return maxX >= -view.half.x && minX <= view.half.x && maxY >= -view.half.y && minY <= view.half.y;
}

struct BoxSight {
  bool seen = false;
  bool inFront = false;  // every corner is InFront
};

// The sight of a box from its eight corners.
inline BoxSight SightByCorners(const Vector3& lo, const Vector3& hi, const Matrix4x4& toEye, const SightView& view) {
  EyeCorners eyes;
  CornersToEye(lo, hi, toEye, eyes);
  BoxSight sight;
  sight.seen = SeesCorners(view, eyes);
  sight.inFront = true;
  for (const Vector3& eye : eyes) sight.inFront = sight.inFront && InFront(eye, view);
  return sight;
}

// The sight of a box told without its corners, when it is far enough from every plane it could cross that
// the corners, rounded as CornersToEye rounds them, give the same answers; false (sight untouched) when it
// is not. Worked in double, from the box's centre and half extents through toEye: each eye coordinate of
// a corner lies within the centre's plus or minus the sum of the row's absolute products with the half
// extents, and a float corner strays from that by less than a millionth of the row's absolute terms
// (four rounded steps stray by at most four float epsilons of them), so a box clear of a plane by that
// margin is clear of it corner by corner.
inline bool QuickSight(const Vector3& lo, const Vector3& hi, const Matrix4x4& toEye, const SightView& view,
                       BoxSight& sight) {
  const double hx = view.half.x, hy = view.half.y, nearPlane = view.nearPlane;
  if (!(hx > 0.0 && hy > 0.0 && hx < 1e30 && hy < 1e30 && std::fabs(nearPlane) < 1e30)) return false;
  const double lows[3] = {lo.x, lo.y, lo.z}, highs[3] = {hi.x, hi.y, hi.z};
  double mid[3], extent[3], reach[3];
  for (int j = 0; j < 3; ++j) {
    mid[j] = (lows[j] + highs[j]) * 0.5;
    extent[j] = std::fabs(highs[j] - lows[j]) * 0.5;  // a box given upside down has the same corners
    reach[j] = std::max(std::fabs(lows[j]), std::fabs(highs[j]));
  }
  // The bounds [low, high] of each eye coordinate over the float corners.
  double low[3], high[3];
  for (int k = 0; k < 3; ++k) {
    const float* row = toEye.m[k];
    double centre = row[3], spread = 0.0, terms = std::fabs(static_cast<double>(row[3]));
    for (int j = 0; j < 3; ++j) {
      centre += row[j] * mid[j];
      spread += std::fabs(static_cast<double>(row[j])) * extent[j];
      terms += std::fabs(static_cast<double>(row[j])) * reach[j];
    }
    // Past this every float corner could overflow or lose its relative bound; a NaN fails it too.
    if (!(terms < 1e30)) return false;
    const double margin = terms * 1e-6 + 1e-36;
    low[k] = centre - spread - margin;
    high[k] = centre + spread + margin;
  }
  const double nearest = -high[2], farthest = -low[2];  // the depths' bounds
  if (farthest < nearPlane) {
    sight = {false, false};  // wholly behind the near plane
    return true;
  }
  const double frontOf = view.orthographic ? nearPlane : std::max(nearPlane, static_cast<double>(1e-6f));
  if (!(nearest > frontOf)) return false;
  // Wholly in front: seen unless wholly beyond a side. In perspective a corner's x / depth is compared with
  // the half extent; it rounds to no more than the half extent when it is no more than it, and to more
  // only when clear of it by a rounding step.
  bool inside, beyond;
  if (view.orthographic) {
    inside = high[0] <= hx && low[0] >= -hx && high[1] <= hy && low[1] >= -hy;
    beyond = low[0] > hx || high[0] < -hx || low[1] > hy || high[1] < -hy;
  } else {
    constexpr double kStep = 1.0 + 1e-6;
    inside = high[0] <= hx * nearest && low[0] >= -hx * nearest && high[1] <= hy * nearest && low[1] >= -hy * nearest;
    beyond = low[0] > hx * farthest * kStep || high[0] < -hx * farthest * kStep || low[1] > hy * farthest * kStep ||
             high[1] < -hy * farthest * kStep;
  }
  if (!inside && !beyond) return false;
  sight = {inside, true};
  return true;
}

// The sight of a box: from its centre and extents where that tells it, from its corners otherwise.
inline BoxSight SightOf(const Vector3& lo, const Vector3& hi, const Matrix4x4& toEye, const SightView& view) {
  if (BoxSight quick; QuickSight(lo, hi, toEye, view, quick)) return quick;
  return SightByCorners(lo, hi, toEye, view);
}

}  // namespace platform::detail
