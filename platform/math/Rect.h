/*
 * Stores a corner and a size, and derives edges, corners and centre from them on each call, so
 * nothing can fall out of step when a field is changed directly. A size may be negative, in which
 * case xMax() or yMax() is the smaller edge.
 */
#pragma once
// Axis-aligned rectangle: position (x, y) is the minimum corner, y up.

#include "platform/math/Vector2.h"

namespace platform {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  // The order is not checked: xmin 5 with xmax 2 gives width -3.
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Min edges inclusive, max edges exclusive; negative sizes count from the other side.
  constexpr bool Contains(const Vector2& p) const {
    // Sorts the edges first: x = 10 with width -4 covers 6 up to but not including 10. A zero
    // width or height contains no point.
    float x0 = width < 0 ? xMax() : xMin(), x1 = width < 0 ? xMin() : xMax();
    float y0 = height < 0 ? yMax() : yMin(), y1 = height < 0 ? yMin() : yMax();
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
  }
  // The comparisons are strict, so rectangles that merely share an edge, such as 0..2 and 2..4, do
  // not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
};

// Exact on the four fields, unlike the tolerant == of Vector2.
constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace platform
