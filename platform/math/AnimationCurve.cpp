#include "platform/math/AnimationCurve.h"

#include <algorithm>

namespace platform {

namespace {
bool EarlierThan(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}};
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve{{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}};
}

namespace {
// The cubic Hermite spline between keys a and b at time.
float Between(const Keyframe& a, const Keyframe& b, float time) {
  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}
}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after time; the one before it starts the segment.
  const auto right = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0.0f, 0.0f, 0.0f}, EarlierThan);
  return Between(*(right - 1), *right, time);
}

float AnimationCurve::Evaluate(float time, std::size_t& segment) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) {
    segment = 0;
    return keys_.front().value;
  }
  if (time >= keys_.back().time) return keys_.back().value;
  // Here at least two keys stand around time. The segment is the last key at or before time; a few steps on
  // from the hint, else (the clip looped, or jumped) searched as the plain Evaluate does.
  std::size_t s = segment;
  if (s + 1 < keys_.size() && keys_[s].time <= time) {
    for (int steps = 0; steps < 2 && keys_[s + 1].time <= time; ++steps) ++s;
  }
  if (s + 1 >= keys_.size() || !(keys_[s].time <= time) || !(keys_[s + 1].time > time)) {
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0.0f, 0.0f, 0.0f}, EarlierThan);
    s = static_cast<std::size_t>(right - keys_.begin()) - 1;
  }
  segment = s;
  return Between(keys_[s], keys_[s + 1], time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierThan);
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

}  // namespace platform
