#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/json/JsonNumberText.h"

using Engine::AppendJsonLong;
using Engine::AppendJsonNumber;
using Engine::AppendJsonUlong;

namespace {

// The general form built independently: printf's exact "%.14e" conversion (ties to even), reformatted.
std::string ReferenceText(double d) {
  if (d == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(d));
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;  // whatever the locale's decimal point
  const int e = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = d < 0 ? "-" : "";
  const auto whole = static_cast<std::size_t>(e + 1);
  if (e >= 15 || e <= -5) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    const std::string magnitude = std::to_string(std::abs(e));
    out += std::string(e < 0 ? "E-" : "E+") + (magnitude.size() < 2 ? "0" : "") + magnitude;
  } else if (e < 0) {
    out += "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
  } else if (digits.size() <= whole) {
    out += digits + std::string(whole - digits.size(), '0');
  } else {
    out += digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return out;
}

struct XorShift {
  std::uint64_t state = 88172645463325252ull;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
};

double FromBits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The shortest round-trip form has 16 significant digits and ends in 5: rounding it to 15 digits is a tie
// that only the value itself can break.
bool ShortestIsSixteenEndingInFive(double d) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
  const char* e = std::find(buf, r.ptr, 'e');
  return e - buf == 17 && e[-1] == '5';
}

// True when d's exact value has 16 significant digits ending in 5, the midpoint between 15-digit neighbours.
bool IsExactMidpoint(double d) {
  char buf[1100];
  std::snprintf(buf, sizeof buf, "%.1000e", std::fabs(d));
  std::string digits;
  for (const char* p = buf; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  return digits.size() > 16 && digits[15] == '5' && digits.find_first_not_of('0', 16) == std::string::npos;
}

// Each value and its two neighbours print as the reference does, appended after existing text.
void ExpectMatchesReference(const std::vector<double>& values, int& failures) {
  for (double v : values) {
    for (double d : {std::nextafter(v, -INFINITY), v, std::nextafter(v, INFINITY)}) {
      if (!std::isfinite(d)) continue;
      std::string out = "[";
      AppendJsonNumber(out, d);
      const std::string expected = "[" + ReferenceText(d);
      if (out != expected && ++failures <= 20) {
        ADD_FAILURE() << std::hexfloat << d << std::defaultfloat << ": " << out << " expected " << expected;
      }
    }
  }
}

TEST(JsonNumberText, DoublesMatchExactFifteenDigitRounding) {
  XorShift rng;
  std::vector<double> values;
  // Any bit pattern: every magnitude, subnormals included.
  for (int i = 0; i < 100000; ++i) values.push_back(FromBits(rng.Next()));
  // Coordinates: 17 random digits, and six decimals (whose neighbours round back to them, trailing zeros dropped).
  for (int i = 0; i < 100000; ++i) values.push_back(rng.Unit() * 360 - 180);
  for (int i = 0; i < 50000; ++i) values.push_back(std::round(rng.Unit() * 360e6) / 1e6 - 180);
  // Whole numbers up to 2^53, across 10^15 where whole numbers stop printing as plain digits, and the same
  // scaled down by 2^-1 to 2^-53.
  for (int i = 0; i < 20000; ++i) values.push_back(std::ldexp(std::floor(rng.Unit() * 0x1p53), -(i % 54)));
  // Every binade and every power of ten: where the decimal exponent and the table entry change.
  for (int q = -1074; q <= 1023; ++q) values.push_back(std::ldexp(1.0, q));
  for (int e = -323; e <= 308; ++e) values.push_back(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr));
  // The doubles nearest to midpoints between 15-digit neighbours, at every exponent.
  int sixteenEndingInFive = 0;
  for (int i = 0; i < 60000; ++i) {
    char text[48];
    const auto mantissa = 100'000'000'000'000 + rng.Next() % 900'000'000'000'000;  // 15 digits
    std::snprintf(text, sizeof text, "%llu5e%d", static_cast<unsigned long long>(mantissa), i % 630 - 323 - 15);
    const double d = std::strtod(text, nullptr);
    values.push_back(d);
    sixteenEndingInFive += ShortestIsSixteenEndingInFive(d);
  }
  EXPECT_GT(sixteenEndingInFive, 10000);
  int failures = 0;
  ExpectMatchesReference(values, failures);
  EXPECT_EQ(failures, 0);
}

// Doubles that are exactly a midpoint between 15-digit neighbours: the tie goes to the even neighbour.
TEST(JsonNumberText, ExactMidpointsRoundToEven) {
  XorShift rng;
  std::vector<double> values;
  for (int i = 0; i < 4000; ++i) {
    // n + j / 2^p with n of 16 - p digits and odd j: exactly p decimals, the last a 5. p = 0 makes whole
    // numbers ending in 5; ten times those below 1.8e15 (exact in a double) end in "50".
    const int p = i % 13;
    const auto low = static_cast<std::uint64_t>(std::pow(10.0, 15 - p));
    const std::uint64_t n = low + rng.Next() % ((p == 0 ? 8 : 9) * low);  // whole numbers stay below 2^53
    const std::uint64_t j = (rng.Next() % (std::uint64_t{1} << p)) | 1;
    if (p == 0) {
      const std::uint64_t whole = n / 10 * 10 + 5;
      values.push_back(static_cast<double>(whole));
      if (whole < 1'800'000'000'000'000) values.push_back(static_cast<double>(whole) * 10);
    } else {
      values.push_back(static_cast<double>(n) + std::ldexp(static_cast<double>(j), -p));
    }
    values.push_back(-values.back());
  }
  for (double d : values) ASSERT_TRUE(IsExactMidpoint(d)) << std::hexfloat << d;
  int failures = 0;
  ExpectMatchesReference(values, failures);
  EXPECT_EQ(failures, 0);
  struct Case {
    double number;
    const char* text;
  };
  const Case cases[] = {
      {1000000000000005.0, "1E+15"},  // down to the even 0
      {1000000000000015.0, "1.00000000000002E+15"},
      {123456789012345.5, "123456789012346"},
      {123456789012344.5, "123456789012344"},
      {0.5000000000000005, "0.500000000000001"},  // shortest form ends in 5, but the double lies above
  };
  for (const auto& c : cases) EXPECT_EQ(ReferenceText(c.number), c.text) << c.text;
  for (const auto& c : cases) {
    std::string out;
    AppendJsonNumber(out, c.number);
    EXPECT_EQ(out, c.text);
  }
}

TEST(JsonNumberText, IntegersAtTheirLimitsAndDigitCounts) {
  struct Case {
    std::int64_t number;
    const char* text;
  };
  const Case longs[] = {
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {0, "0"},
      {-1, "-1"},
      {9, "9"},
      {-10, "-10"},
  };
  for (const auto& c : longs) {
    std::string out = "x";
    AppendJsonLong(out, c.number);
    EXPECT_EQ(out, std::string("x") + c.text);
  }
  for (std::uint64_t v : {std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()}) {
    std::string out = "x";
    AppendJsonUlong(out, v);
    EXPECT_EQ(out, "x" + std::to_string(v));
  }
  // Each side of every power of ten, where the digit count changes.
  std::uint64_t power = 1;
  for (int n = 0; n < 20; ++n, power *= 10) {
    for (std::uint64_t v : {power - 1, power, power + 1}) {
      std::string out;
      AppendJsonUlong(out, v);
      EXPECT_EQ(out, std::to_string(v));
      if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) continue;
      out.clear();
      AppendJsonLong(out, -static_cast<std::int64_t>(v));
      EXPECT_EQ(out, std::to_string(-static_cast<std::int64_t>(v)));
    }
  }
}

}  // namespace
