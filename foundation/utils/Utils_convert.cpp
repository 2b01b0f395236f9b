// The lenient conversions of a loosely typed value, in the invariant culture: numbers from numbers, texts,
// flags and dates, with every failure logged under the helper's name and answered with a fallback.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/utils/Utils.h"
#include "platform/Log.h"
#include "platform/Text.h"

namespace Engine {
namespace {

// A failed conversion, with the text the log line carries.
struct ConversionFailure {
  std::string message;
};

// Tab through carriage return covers line feed, vertical tab and form feed too. Comparing the
// characters directly keeps the result independent of the C locale, and a negative char is simply
// not white.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

using platform::Trim;

// Quotes the text as it was passed in, before trimming, so stray spaces show in the log. The throw
// is caught in Lenient, so callers need no return after it.
[[noreturn]] void BadFormat(std::string_view text) {
  throw ConversionFailure{"The input string '" + std::string(text) + "' was not in a correct format."};
}

// The article follows the spoken name: "an Int32" and "an Int64", but "a Decimal".
[[noreturn]] void Overflow(std::string_view typeName) {
  const bool vowel = typeName == "Int32" || typeName == "Int64";
  throw ConversionFailure{"Value was either too large or too small for " + std::string(vowel ? "an " : "a ") +
                          std::string(typeName) + "."};
}

[[noreturn]] void InvalidCast(const Variant& value, std::string_view target) {
  throw ConversionFailure{"Invalid cast from '" + std::string(value.TypeName()) + "' to '" + std::string(target) +
                          "'."};
}

// Decimal integer text: white space around, an optional sign, digits. Range-checked against [min, max].
int64_t ParseInteger(std::string_view original, int64_t min, int64_t max, std::string_view typeName) {
  std::string_view s = Trim(original);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // A lone sign or text of white space alone ends up empty here and counts as a bad format, not as
  // zero.
  if (s.empty()) BadFormat(original);
  uint64_t magnitude = 0;
  // The overflow is only remembered, so the remaining characters are still checked: twenty-five
  // nines followed by "x" fail for their format, not their size.
  bool overflow = false;
  for (char c : s) {
    if (c < '0' || c > '9') BadFormat(original);
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests the room left before multiplying, because an unsigned product would wrap silently and
    // could land back inside the range.
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) overflow = true;
    else magnitude = magnitude * 10 + digit;
  }
  // Negating min directly would overflow for the smallest int64, hence the detour through min + 1.
  // For Int32 it gives 2147483647 + 1 = 2147483648, one more than the positive limit.
  const uint64_t limit = negative ? static_cast<uint64_t>(-(min + 1)) + 1 : static_cast<uint64_t>(max);
  if (overflow || magnitude > limit) Overflow(typeName);
  // Negates in unsigned arithmetic, where it is defined for each magnitude, including 2^63, whose
  // signed counterpart has no positive form.
  return negative ? static_cast<int64_t>(~magnitude + 1) : static_cast<int64_t>(magnitude);
}

// Floating text: white space, sign, digits with "," groups, ".", exponent; "Infinity" and "NaN" (any case).
double ParseDouble(std::string_view original) {
  std::string_view s = Trim(original);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Only the first argument is folded, so the second must be given in lower case.
  auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
  };
  // The sign is already gone, so "-Infinity" and "+infinity" match here as well.
  if (equalsIgnoringCase(s, "infinity") || s == "\u221E") {
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (equalsIgnoringCase(s, "nan")) return std::numeric_limits<double>::quiet_NaN();
  std::string clean;
  size_t i = 0;
  int integerDigits = 0, fractionDigits = 0;
  // Commas are dropped once a digit has been seen, without checking group sizes: "1,234" and
  // "12,34" both read as 1234, while ",5" fails.
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || (s[i] == ',' && integerDigits > 0))) {
    if (s[i] != ',') {
      clean += s[i];
      ++integerDigits;
    }
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    clean += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      clean += s[i++];
      ++fractionDigits;
    }
  }
  // Accepts "5." and ".5", but a point with no digit on either side is no number.
  if (integerDigits + fractionDigits == 0) BadFormat(original);
  int exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
    // Works with no sign as well, since the last character is then the 'e' just added.
    const bool negativeExponent = clean.back() == '-';
    const size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      exponent = std::min(exponent * 10 + (s[i] - '0'), 100'000);  // saturates; far beyond any double
      clean += s[i++];
    }
    // An exponent mark must be followed by at least one digit, so "1e" and "1e+" fail.
    if (i == start) BadFormat(original);
    if (negativeExponent) exponent = -exponent;
  }
  // Whatever is left over, such as a second point or a unit, makes the whole text invalid.
  if (i != s.size()) BadFormat(original);
  double value = 0;
  const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  // from_chars leaves value untouched in this case, so the direction is judged from the digits and
  // exponent: "1e400" gives 1 + 400 > 0 and infinity, "1e-400" gives 1 - 400 and zero.
  if (ec == std::errc::result_out_of_range) {
    // Too large gives infinity and too small gives zero: a number text never fails for its size alone.
    value = integerDigits + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

// A double rounded half to even into [min, max], or an overflow failure.
int64_t RoundDouble(double value, double lowBound, double highBound, std::string_view typeName) {
  // The range is tested before the cast, since casting an out-of-range double to an integer is
  // undefined. With the Int32 bounds 2147483647.4 passes and becomes 2147483647, while
  // 2147483647.5 would round up to 2147483648 and is refused.
  if (std::isnan(value) || !(value >= lowBound && value < highBound)) Overflow(typeName);
  // Uses the current rounding mode, by default half to even: 2.5 becomes 2 and 3.5 becomes 4.
  const double rounded = std::nearbyint(value);
  if (!(rounded >= lowBound && rounded < highBound)) Overflow(typeName);
  return static_cast<int64_t>(rounded);
}

// Shared by both integer widths. Integers, decimals and texts are held to min and max, floating
// kinds to the separate double bounds, which allow for rounding at the edges.
int64_t ToInteger(const Variant& value, int64_t min, int64_t max, std::string_view typeName, double lowBound,
                  double highBound) {
  switch (value.kind()) {
    case Variant::Kind::Null: return 0;
    case Variant::Kind::Bool: return value.AsBool() ? 1 : 0;
    case Variant::Kind::Signed: {
      const int64_t n = value.AsSigned();
      if (n < min || n > max) Overflow(typeName);
      return n;
    }
    case Variant::Kind::Unsigned: {
      const uint64_t n = value.AsUnsigned();
      // Only the upper end needs a test, and max is never negative here, so the cast for the
      // comparison keeps its value.
      if (n > static_cast<uint64_t>(max)) Overflow(typeName);
      return static_cast<int64_t>(n);
    }
    case Variant::Kind::Float: return RoundDouble(value.AsFloat(), lowBound, highBound, typeName);
    case Variant::Kind::Double: return RoundDouble(value.AsDouble(), lowBound, highBound, typeName);
    case Variant::Kind::Decimal: {
      int64_t n = 0;
      // A decimal that does not convert to int64 is reported as an overflow of the requested type.
      if (!value.AsDecimal().ToInt64(n) || n < min || n > max) Overflow(typeName);
      return n;
    }
    case Variant::Kind::String: return ParseInteger(value.AsString(), min, max, typeName);
    case Variant::Kind::DateTime: InvalidCast(value, typeName);
  }
  return 0;
}

// Tells "nothing entered" from bad input: null and zero-length text get the default without a log
// line, whereas a single space goes on to the parser.
bool IsEmptyText(const Variant& value) {
  return value.IsNull() || (value.kind() == Variant::Kind::String && value.AsString().empty());
}

// Runs the conversion at once, so lambdas may capture by reference. Only ConversionFailure is
// turned into a log line and the fallback; other exceptions, such as a failed allocation, pass
// through to the caller.
template <typename T, typename Convert>
T Lenient(std::string_view helper, const Variant& value, T fallback, Convert convert) {
  try {
    return convert();
  } catch (const ConversionFailure& failure) {
    platform::Log::Error(std::string(helper) + failure.message);
  }
  return fallback;
}

}  // namespace

int32_t Utils::ToInt32(const Variant& value) {
  if (IsEmptyText(value)) return 0;
  return Lenient<int32_t>("Utils.ToInt32: ", value, 0, [&] {
    // The narrowing cast loses nothing, because ToInteger has already held the result to the Int32
    // range.
    return static_cast<int32_t>(ToInteger(value, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max(), "Int32", -2147483648.5, 2147483647.5));
  });
}

int64_t Utils::ToInt64(const Variant& value) {
  if (IsEmptyText(value)) return 0;
  return Lenient<int64_t>("Utils.ToInt64: ", value, 0, [&] {
    // 2^63 is exact in a double; the bounds take the rounding of halves into account through nearbyint.
    return ToInteger(value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), "Int64",
                     -9223372036854775808.0, 9223372036854775808.0);
  });
}

double Utils::ToDouble(const Variant& value) {
  if (IsEmptyText(value)) return 0;
  return Lenient<double>("Utils.ToDouble: ", value, 0.0, [&]() -> double {
    switch (value.kind()) {
      case Variant::Kind::Bool: return value.AsBool() ? 1.0 : 0.0;
      // Integers beyond 2^53 may be rounded to the nearest double: 9007199254740993 becomes
      // 9007199254740992.
      case Variant::Kind::Signed: return static_cast<double>(value.AsSigned());
      case Variant::Kind::Unsigned: return static_cast<double>(value.AsUnsigned());
      case Variant::Kind::Float: return value.AsFloat();
      case Variant::Kind::Double: return value.AsDouble();
      case Variant::Kind::Decimal: return value.AsDecimal().ToDouble();
      case Variant::Kind::String: return ParseDouble(value.AsString());
      // Dates end here; null was answered before the switch.
      default: InvalidCast(value, "Double");
    }
  });
}

Decimal Utils::ToDecimal(const Variant& value) {
  if (IsEmptyText(value)) return Decimal();
  return Lenient<Decimal>("Utils.ToDecimal: ", value, Decimal(), [&]() -> Decimal {
    switch (value.kind()) {
      case Variant::Kind::Bool: return Decimal::FromInt64(value.AsBool() ? 1 : 0);
      case Variant::Kind::Signed: return Decimal::FromInt64(value.AsSigned());
      case Variant::Kind::Unsigned: return Decimal::FromUInt64(value.AsUnsigned());
      case Variant::Kind::Float:
      case Variant::Kind::Double: {
        const bool single = value.kind() == Variant::Kind::Float;
        // The second argument depends on the source kind, 7 for a float and 15 for a double,
        // because the widened value alone no longer tells which it was. An empty result is treated
        // as overflow.
        auto d = Decimal::FromDouble(single ? value.AsFloat() : value.AsDouble(), single ? 7 : 15);
        if (!d) Overflow("Decimal");
        return *d;
      }
      case Variant::Kind::Decimal: return value.AsDecimal();
      case Variant::Kind::String: {
        Decimal d;
        std::string error;
        // The parser's own error text becomes the log message.
        if (!Decimal::TryParse(value.AsString(), d, error)) throw ConversionFailure{error};
        return d;
      }
      default: InvalidCast(value, "Decimal");
    }
  });
}

bool Utils::ToBool(const Variant& value) {
  // Only null is silent here. Unlike in the numeric helpers, empty text reaches the word
  // comparison, fails and is logged.
  if (value.IsNull()) return false;
  return Lenient<bool>("Utils.ToBool: ", value, false, [&]() -> bool {
    switch (value.kind()) {
      case Variant::Kind::Bool: return value.AsBool();
      case Variant::Kind::Signed: return value.AsSigned() != 0;
      case Variant::Kind::Unsigned: return value.AsUnsigned() != 0;
      // Anything but zero is true, including 0.5 and NaN, which compares unequal to zero.
      case Variant::Kind::Float: return value.AsFloat() != 0;
      case Variant::Kind::Double: return value.AsDouble() != 0;
      case Variant::Kind::Decimal: return !(value.AsDecimal() == Decimal());
      case Variant::Kind::String: {
        // White space and NUL characters are stripped from both ends, then only the two words
        // match, in any case. Numeric text such as "1" is a failure and gives false.
        std::string_view s = value.AsString();
        while (!s.empty() && (IsWhite(s.front()) || s.front() == '\0')) s.remove_prefix(1);
        while (!s.empty() && (IsWhite(s.back()) || s.back() == '\0')) s.remove_suffix(1);
        auto is = [&](std::string_view word) {
          if (s.size() != word.size()) return false;
          for (size_t i = 0; i < s.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
          }
          return true;
        };
        if (is("true")) return true;
        if (is("false")) return false;
        throw ConversionFailure{"String '" + value.AsString() + "' was not recognized as a valid Boolean."};
      }
      default: InvalidCast(value, "Boolean");
    }
  });
}

}  // namespace Engine
