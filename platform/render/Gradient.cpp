/*
 * Evaluates a gradient by sampling its colour keys and alpha keys apart with one template. SetKeys
 * sorts both lists by time, and the forward walk in Sample depends on that order. The result's
 * alpha comes from the alpha keys alone; alpha inside a colour key is ignored.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

namespace platform {
namespace {

// Shared walk over sorted keys: the value at t from keys' (time, value) pairs.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    if (mode == GradientMode::Fixed) return get(keys[i]);
    // Keys at 0.2 and 0.6 with t at 0.3 give f = 0.1 / 0.4 = 0.25.
    float span = keys[i].time - keys[i - 1].time;
    float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
    return Value::LerpUnclamped(get(keys[i - 1]), get(keys[i]), f);
  }
  return get(keys.back());
}

// Gives a float the LerpUnclamped that Sample calls on its value type.
struct Scalar {
  float v;
  static Scalar LerpUnclamped(Scalar a, Scalar b, float t) { return {a.v + (b.v - a.v) * t}; }
};

}  // namespace

Gradient::Gradient() {
  colorKeys_ = {{Color::white, 0.0f}, {Color::white, 1.0f}};
  alphaKeys_ = {{1.0f, 0.0f}, {1.0f, 1.0f}};
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  // Stable, so keys with equal times keep their given order: the first holds at that time, the
  // last starts the blend after it.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  Color c = Sample(colorKeys_, t, mode, Color::white, [](const GradientColorKey& k) { return k.color; });
  Scalar a =
      Sample(alphaKeys_, t, mode, Scalar{1.0f}, [](const GradientAlphaKey& k) { return Scalar{k.alpha}; });
  return {c.r, c.g, c.b, a.v};
}

}  // namespace platform
