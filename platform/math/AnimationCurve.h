#pragma once
// A curve of keyframes, each with its time, value and the slopes on its two sides. Between two keys the
// curve is the cubic Hermite spline of their values and tangents (the left key's out-tangent, the right
// key's in-tangent, scaled by the gap between their times). Before the first key and after the last the
// curve holds their values; a curve without keys is 0 everywhere.

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;
  // The same value, with the segment looked for from `segment` (the index of its left key, as the last
  // call left it) onwards instead of searched: a clip played forward finds it at once or a key later.
  float Evaluate(float time, std::size_t& segment) const;

  // Inserts the key in time order and answers its index; a key at a time already taken is refused (-1).
  int AddKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform
