#pragma once
// The shared uniform pseudo-random generator. Thread-safe; seeded from the system at first use, or with
// InitState for repeatable runs (tests).

#include <cstdint>

namespace platform {

class Random {
 public:
  // A whole number in [a, b): b is never returned; an empty range (a == b) gives a. With b < a the range
  // runs the other way, (b, a].
  static int Range(int a, int b);
  // A number in [a, b], both ends included (the order of a and b does not matter).
  static float Range(float a, float b);
  // A number in [0, 1], both ends included.
  static float value();

  static void InitState(std::uint32_t seed);
};

}  // namespace platform
