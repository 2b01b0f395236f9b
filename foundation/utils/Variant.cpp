/*
 * Implements the exact decimal as a 128-bit magnitude, a count of decimal places and a sign, plus
 * the type names of Variant. Doubles and texts are reduced to decimal digits and gathered into the
 * magnitude, with each route checking the 2^96 limit. Output and comparison work from the
 * magnitude and scale. Signs are read through IsNegative, so a zero stored with a minus sign
 * behaves as plain zero.
 */
#include "foundation/utils/Variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Engine {
namespace {

using u128 = unsigned __int128;
// Exclusive bound. A magnitude below it can be multiplied by 10 and given another digit without
// overflowing 128 bits, which TryParse relies on.
constexpr u128 kDecimalLimit = static_cast<u128>(1) << 96;

u128 Pow10(int n) {
  u128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

std::string U128Digits(u128 v) {
  if (v == 0) return "0";
  char buf[48];
  // Digits come out lowest first, so the buffer is filled from its end; 48 characters exceed the
  // 39 digits a 128-bit value can have.
  int i = sizeof buf;
  while (v != 0) {
    buf[--i] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  return std::string(buf + i, sizeof buf - i);
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

Decimal Decimal::FromInt64(int64_t value) {
  const bool negative = value < 0;
  // Adding 1 before negating keeps the smallest int64_t in range, as its positive counterpart does
  // not fit the type. For -5 this is -(-4) + 1 = 5.
  const u128 magnitude = negative ? static_cast<u128>(-(value + 1)) + 1 : static_cast<u128>(value);
  return Decimal(magnitude, 0, negative);
}

Decimal Decimal::FromUInt64(uint64_t value) { return Decimal(value, 0, false); }

// Prints the value in scientific form to round it, then turns digits and exponent into magnitude
// and scale. With 15 digits, 0.1 + 0.2 prints as 3.00000000000000e-01: scale is 14 + 1 = 15, and
// dropping 14 zeros leaves digit 3 with scale 1, so 0.3.
std::optional<Decimal> Decimal::FromDouble(double value, int significantDigits) {
  if (!std::isfinite(value) || std::fabs(value) >= 7.9228162514264338e28) return std::nullopt;
  if (value == 0) return Decimal();
  const int decimals = std::clamp(significantDigits, 1, 17) - 1;
  // Zero-filled, with the last byte withheld from to_chars, so atoi below finds a terminator.
  char buf[40] = {};
  std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, decimals);
  // buf: d[.ddd]e[+-]xx
  std::string digits;
  digits += buf[0];
  if (decimals > 0) digits.append(buf + 2, decimals);
  const int exponent = std::atoi(buf + (decimals > 0 ? 3 + decimals : 2));
  // value = digits * 10^(exponent - decimals)
  int scale = decimals - exponent;
  while (scale > 0 && digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    --scale;
  }
  // A negative scale means zeros missing before the point: 1e20 at 15 digits has scale -6 and
  // gains six zeros.
  while (scale < 0) {
    digits += '0';
    ++scale;
  }
  // Too many decimals for the type: drop the smallest ones, rounding half away from zero.
  while (scale > kMaxScale) {
    const bool up = digits.back() >= '5';
    digits.pop_back();
    --scale;
    // Keeps a digit in place so the next turn can read back(); very small values end as 0.
    if (digits.empty()) digits = "0";
    if (up) {
      int i = static_cast<int>(digits.size()) - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      // The carry ran through nines only, so the number grows by a digit: 99 becomes 00, then 100.
      if (i < 0) digits.insert(digits.begin(), '1');
      else ++digits[i];
    }
  }
  u128 magnitude = 0;
  for (char c : digits) magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
  // Rounding can pass the limit after the first check: 7.9e28 at one significant digit becomes
  // 8e28.
  if (magnitude >= kDecimalLimit) return std::nullopt;
  return Decimal(magnitude, scale, value < 0);
}

// Gathers digits into the magnitude and counts those after the point as scale: "-1,234.50" gives
// 123450, scale 2, negative. Commas are skipped after the first digit without checking group size.
// On failure out is left untouched.
bool Decimal::TryParse(std::string_view text, Decimal& out, std::string& error) {
  const std::string_view original = text;
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  u128 magnitude = 0;
  int scale = 0;
  bool anyDigit = false, point = false, overflow = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      // Continues instead of stopping, so the characters that follow are still checked.
      if (point && scale == kMaxScale) continue;  // further decimals are below the type's resolution
      const u128 next = magnitude * 10 + static_cast<unsigned>(c - '0');
      if (next >= kDecimalLimit) {
        if (point) continue;  // a decimal that does not fit is dropped
        overflow = true;
        break;
      }
      magnitude = next;
      if (point) ++scale;
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == ',' && !point && anyDigit) {
      // group separator in the integer part
    } else {
      // Cleared so that "12x" is reported as a format error despite its digits.
      anyDigit = false;
      break;
    }
  }
  if (overflow) {
    error = "Value was either too large or too small for a Decimal.";
    return false;
  }
  if (!anyDigit) {
    error = "The input string '" + std::string(original) + "' was not in a correct format.";
    return false;
  }
  out = Decimal(magnitude, scale, negative);
  return true;
}

std::string Decimal::MagnitudeDigits() const { return U128Digits(magnitude_); }

std::string Decimal::ToString() const {
  std::string digits = U128Digits(magnitude_);
  if (scale_ > 0) {
    // Pads so a digit stands before the point: magnitude 5 with scale 3 becomes "0005", then
    // "0.005".
    if (static_cast<int>(digits.size()) <= scale_) digits.insert(0, scale_ - digits.size() + 1, '0');
    digits.insert(digits.size() - scale_, ".");
  }
  if (IsNegative()) digits.insert(0, "-");
  return digits;
}

double Decimal::ToDouble() const {
  const double v = static_cast<double>(magnitude_) / std::pow(10.0, scale_);
  return IsNegative() ? -v : v;
}

bool Decimal::ToInt64(int64_t& out) const {
  const u128 divisor = Pow10(scale_);
  u128 whole = magnitude_ / divisor;
  const u128 rest = magnitude_ % divisor;
  const u128 twice = rest * 2;
  // Compares twice the remainder with the divisor to stay in integers: 2.5 is a tie on even 2 and
  // stays 2, 3.5 goes to 4.
  if (twice > divisor || (twice == divisor && (whole & 1) != 0)) ++whole;
  const u128 limit = IsNegative() ? (static_cast<u128>(1) << 63) : (static_cast<u128>(1) << 63) - 1;
  if (whole > limit) return false;
  // Negates in unsigned arithmetic, so a magnitude of 2^63 yields the smallest int64_t without
  // signed overflow.
  out = IsNegative() ? static_cast<int64_t>(~static_cast<uint64_t>(whole) + 1) : static_cast<int64_t>(whole);
  return true;
}

bool operator==(const Decimal& a, const Decimal& b) {
  if (a.IsNegative() != b.IsNegative()) return false;
  // Equal values have equal magnitudes once trailing zeros of the scale are dropped (1.50 == 1.5).
  auto trimmed = [](const Decimal& d) {
    u128 m = d.magnitude_;
    int s = d.scale_;
    while (s > 0 && m % 10 == 0) {
      m /= 10;
      --s;
    }
    return std::pair{m, s};
  };
  return trimmed(a) == trimmed(b);
}

std::string_view Variant::TypeName() const {
  // kind() casts the variant's index, so Kind and the variant's alternatives must keep the same
  // order.
  switch (kind()) {
    case Kind::Null: return "Object";
    case Kind::Bool: return "Boolean";
    case Kind::Signed:
      return bits_ == 8 ? "SByte" : bits_ == 16 ? "Int16" : bits_ == 32 ? "Int32" : "Int64";
    case Kind::Unsigned:
      return bits_ == 8 ? "Byte" : bits_ == 16 ? "UInt16" : bits_ == 32 ? "UInt32" : "UInt64";
    case Kind::Float: return "Single";
    case Kind::Double: return "Double";
    case Kind::Decimal: return "Decimal";
    case Kind::String: return "String";
    case Kind::DateTime: return "DateTime";
  }
  return "Object";
}

}  // namespace Engine
