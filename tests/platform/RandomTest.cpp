/*
 * Draws many numbers from the shared static generator and checks the bounds and spread of integer
 * and float ranges, including reversed and empty ones. Each test seeds the generator before its
 * first draw, so its outcome repeats from run to run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/Random.h"

using platform::Random;

TEST(Random, IntegerRangesExcludeTheUpperEnd) {
  Random::InitState(7);
  struct Case {
    int a, b;
    std::set<int> expected;
  } cases[] = {
      {0, 3, {0, 1, 2}}, {-2, 1, {-2, -1, 0}}, {5, 6, {5}},
      {0, 0, {0}},       {9, 9, {9}},          {3, 0, {1, 2, 3}},  // reversed: (b, a]
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
    std::set<int> seen;
    // With at most three possible values, 2000 draws reach each of them in practice, so comparing
    // the sets catches a missing value as well as a stray one.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.a, c.b));
    EXPECT_EQ(seen, c.expected);
  }
}

TEST(Random, TheWidestIntegerRangeStaysInBounds) {
  Random::InitState(11);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width of this range is 4294967295, which does not fit an int, so a signed subtraction
    // would overflow.
    int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangesIncludeBothEnds) {
  Random::InitState(3);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  // The two start at the opposite ends so that the first draw replaces them.
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    float v = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
    float r = Random::Range(10.0f, 0.0f);  // either order
    ASSERT_GE(r, 0.0f);
    ASSERT_LE(r, 10.0f);
    float u = Random::value();
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

TEST(Random, TheSameSeedRepeatsTheSequence) {
  auto draw = [] {
    std::vector<float> out;
    // Each entry mixes an integer and a float draw, so both kinds must repeat with the seed.
    for (int i = 0; i < 20; ++i) out.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::value());
    return out;
  };
  Random::InitState(42);
  auto first = draw();
  Random::InitState(42);
  EXPECT_EQ(draw(), first);
  Random::InitState(43);
  EXPECT_NE(draw(), first);
}
