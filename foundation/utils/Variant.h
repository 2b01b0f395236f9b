#pragma once
// A loosely typed value: what the lenient conversions of Utils take and what the "{0}" formatter fills in.
// It is null, a boolean, an integer of a given width, a float, a double, an exact decimal, a text or a moment.
// Integers keep their width so that hexadecimal forms of negative numbers come out in the right length.

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/utils/DateTime.h"

namespace Engine {

// An exact decimal number: sign, a magnitude below 2^96 and a scale of 0 to 28 decimal places. Only what the
// conversions and the formatter need: text both ways, from and to the binary types.
class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  Decimal() = default;
  static Decimal FromInt64(int64_t value);
  static Decimal FromUInt64(uint64_t value);
  // Rounded to 15 significant digits (7 for a value that was a float), so a double's noise digits never
  // reach the decimal; nothing for NaN, infinities and magnitudes of 2^96 or more.
  static std::optional<Decimal> FromDouble(double value, int significantDigits = 15);
  // Decimal text: optional surrounding white space, an optional sign, digits with "," groups in the integer
  // part, an optional "." and decimals. Gives false and the reason on failure.
  static bool TryParse(std::string_view text, Decimal& out, std::string& error);

  bool IsNegative() const { return negative_ && magnitude_ != 0; }
  int Scale() const { return scale_; }
  // The magnitude's decimal digits without sign or point ("0" for zero), scaled by 10^-Scale().
  std::string MagnitudeDigits() const;
  std::string ToString() const;  // invariant: "-12.50", trailing zeros of the scale kept
  double ToDouble() const;
  // Rounded to the nearest integer, halves to even; false when it does not fit.
  bool ToInt64(int64_t& out) const;

  friend bool operator==(const Decimal& a, const Decimal& b);

 private:
  Decimal(unsigned __int128 magnitude, int scale, bool negative)
      : magnitude_(magnitude), scale_(scale), negative_(negative) {}
  unsigned __int128 magnitude_ = 0;
  int scale_ = 0;
  bool negative_ = false;
};

class Variant {
 public:
  enum class Kind { Null, Bool, Signed, Unsigned, Float, Double, Decimal, String, DateTime };

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(bool value) : value_(value) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
  Variant(T value) : bits_(sizeof(T) * 8) {
    if constexpr (std::is_signed_v<T>) {
      value_ = static_cast<int64_t>(value);
    } else {
      value_ = static_cast<uint64_t>(value);
    }
  }
  Variant(float value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(Decimal value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(std::string_view value) : value_(std::string(value)) {}
  Variant(const char* value) : value_(value ? std::string(value) : std::string()) {
    if (!value) value_ = std::monostate{};
  }
  Variant(char value) : value_(std::string(1, value)) {}
  // An absent text is null, not an empty text.
  Variant(const std::optional<std::string>& value) {
    if (value) value_ = *value;
  }
  Variant(DateTime value) : value_(value) {}

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool IsNull() const { return kind() == Kind::Null; }
  // Width in bits of an integer (8, 16, 32 or 64); 0 for other kinds.
  int bits() const { return bits_; }

  bool AsBool() const { return std::get<bool>(value_); }
  int64_t AsSigned() const { return std::get<int64_t>(value_); }
  uint64_t AsUnsigned() const { return std::get<uint64_t>(value_); }
  float AsFloat() const { return std::get<float>(value_); }
  double AsDouble() const { return std::get<double>(value_); }
  const Decimal& AsDecimal() const { return std::get<Decimal>(value_); }
  const std::string& AsString() const { return std::get<std::string>(value_); }
  const DateTime& AsDateTime() const { return std::get<DateTime>(value_); }

  // The name of the value's type in conversion messages: "Int32", "UInt64", "String", ...
  std::string_view TypeName() const;

 private:
  std::variant<std::monostate, bool, int64_t, uint64_t, float, double, Decimal, std::string, DateTime> value_;
  int bits_ = 0;
};

}  // namespace Engine
