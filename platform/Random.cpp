#include "platform/Random.h"

#include <mutex>
#include <random>

namespace platform {
namespace {

struct Generator {
  std::mutex mutex;
  std::mt19937 engine{std::random_device{}()};
};

Generator& Shared() {
  static Generator generator;
  return generator;
}

std::uint32_t Next() {
  Generator& g = Shared();
  std::lock_guard lock(g.mutex);
  return static_cast<std::uint32_t>(g.engine());
}

// Uniform in [0, span) without modulo bias: redraw the few values above the last whole multiple of span.
std::uint32_t Below(std::uint32_t span) {
  std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  for (;;) {
    std::uint32_t draw = Next();
    if (draw < limit) return draw % span;
  }
}

}  // namespace

int Random::Range(int a, int b) {
  if (a == b) return a;
  // Differences of ints can exceed int's range: compute them in 64 bits.
  if (a < b) {
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(Below(span)));
  }
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(a) - b);
  return static_cast<int>(a - static_cast<std::int64_t>(Below(span)));
}

float Random::value() {
  // 24 random bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
  float t = value();
  float r = a + (b - a) * t;
  // Rounding may step just past an end; keep the promise of [a, b].
  float lo = a < b ? a : b;
  float hi = a < b ? b : a;
  return r < lo ? lo : (r > hi ? hi : r);
}

void Random::InitState(std::uint32_t seed) {
  Generator& g = Shared();
  std::lock_guard lock(g.mutex);
  g.engine.seed(seed);
}

}  // namespace platform
