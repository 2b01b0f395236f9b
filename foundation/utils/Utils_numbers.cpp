/*
 * Turns numbers into short display text and narrows them to smaller types without undefined casts.
 * The narrowing helpers map NaN to zero and pin values outside the target range to its nearest
 * end, while Roman numerals throw for numbers they cannot express.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/utils/Utils.h"

namespace Engine {

std::string Utils::ShortenNumber(int64_t number) {
  const double n = static_cast<double>(number);
  // Larger limits come first, and one decimal place is dropped once three whole digits are shown:
  // 12,340 is scaled to 12.34 and 123,400 to 123.4. Negative numbers of any size reach the last
  // line and are not shortened.
  if (number >= 100'000'000) return FormatValue(n / 1'000'000.0, "0.#M");
  if (number >= 1'000'000) return FormatValue(n / 1'000'000.0, "0.##M");
  if (number >= 100'000) return FormatValue(n / 1'000.0, "0.#k");
  if (number >= 10'000) return FormatValue(n / 1'000.0, "0.##k");
  return FormatValue(number, "#,0");
}

std::string Utils::ToRoman(int32_t number) {
  // Zero passes and gives an empty string.
  if (number < 0 || number > 3999) throw ArgumentOutOfRangeError("insert value betwheen 1 and 3999");
  // Descending order with the subtractive pairs included lets the greedy loop work: 1994 takes M,
  // CM, XC and IV.
  static constexpr std::pair<int, std::string_view> kSymbols[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
  };
  std::string out;
  for (const auto& [value, symbol] : kSymbols) {
    while (number >= value) {
      out += symbol;
      number -= value;
    }
  }
  return out;
}

float Utils::RoundForUI(float value) {
  // nearbyint under the default rounding mode sends exact halves to the even neighbour.
  return std::nearbyint(value * 10.0f) / 10.0f;
}

int32_t Utils::RoundToEven(double value) {
  if (std::isnan(value)) return 0;
  // nearbyint under the default rounding mode sends exact halves to the even neighbour.
  const double rounded = std::nearbyint(value);
  // Clamping must precede the cast, which is undefined for values that do not fit.
  if (rounded <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (rounded >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(rounded);
}

// Drops the fraction towards zero, so -2.9 becomes -2.
int32_t Utils::TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

int64_t Utils::TruncateToInt64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is the first double beyond the range; the largest int64 has no double of its own.
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(value);
}

int32_t Utils::ClampToInt32(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

std::string Utils::NormSigned(float value) {
  // Only positive values need a sign in the pattern. Values within Epsilon of zero show as a plain
  // "0".
  if (value > Epsilon) return FormatValue(value, "+0.###");
  if (value < -Epsilon) return FormatValue(value, "0.###");
  return "0";
}

std::string Utils::ToMb(int64_t bytes) {
  const double megabytes = static_cast<double>(bytes) / 1024.0 / 1024.0;
  // From 10 megabytes on the decimal place is left out.
  return FormatValue(megabytes, megabytes >= 10 ? "0" : "0.#");
}

std::string Utils::Format00(int32_t value) { return FormatValue(value, "00"); }

}  // namespace Engine
