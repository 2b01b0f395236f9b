/*
 * Converts one colour channel between sRGB gamma and linear light: a straight segment near black,
 * a power curve above it.
 */
#include "platform/render/PostProcessing.h"

#include <cmath>

namespace platform {

float GammaToLinearSpace(float value) {
  if (value <= 0.04045f) return value / 12.92f;
  return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float LinearToGammaSpace(float value) {
  if (value <= 0.0031308f) return value * 12.92f;
  return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace platform
