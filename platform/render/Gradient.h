#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, evaluated apart and joined. A new gradient runs
// white and opaque from 0 to 1, as the engine's does.

#include <vector>

#include "platform/math/Color.h"

namespace platform {

struct GradientColorKey {
  Color color;
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  Gradient();

  // Keys may come in any order; they are kept sorted by time. An empty list reads as white / opaque.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  GradientMode mode = GradientMode::Blend;

  // The colour at t (clamped to 0..1). Blend interpolates between the keys around t; Fixed takes the first
  // key at or after t. Before the first key and after the last one the nearest key holds.
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace platform
