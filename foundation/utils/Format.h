#pragma once
// The client's one formatter for "{0}"-style texts, in the invariant culture ("." decimal point, ","
// thousands groups), whatever the process locale.
//
// Placeholders: "{index[,alignment][:format]}", with "{{" and "}}" for literal braces. Alignment pads to
// that many UTF-16 units (negative: left-aligned). The format part is, by the value's kind:
// - integers, floats, doubles, decimals: a standard specifier, a letter and an optional precision
//   (D, X/x, F, N, P, G, R, E), or a custom pattern of "0", "#", ".", "," (groups, or scaling by 1000 just
//   left of the point), "%", literal text in quotes or after a backslash, and up to three sections split by
//   ";" (positive, negative, zero). Kept decimals are rounded half away from zero; a double is first taken
//   to 15 significant digits and a float to 7 for custom patterns, so binary noise never shows.
// - moments: a date pattern (yyyy, yy, MM, M, MMM, dd, d, ddd, HH, H, hh, h, mm, m, ss, s, f..., tt,
//   quoted literals) or one standard letter (d, D, t, T, g, G, s, u, o).
// - texts, booleans, null: the format part is ignored.
//
// A server-sent text is data here, never a format. A malformed format from outside never throws through
// Format: it logs one error and the faulty placeholder stays in the text as written.

#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/utils/Variant.h"

namespace Engine {

// A format that does not match its arguments, or a bad specifier.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throwing forms, for callers that must see the failure.
std::string FormatArgsStrict(std::string_view format, std::span<const Variant> args);

template <typename... Args>
std::string FormatStrict(std::string_view format, const Args&... args) {
  const std::array<Variant, sizeof...(Args)> values{Variant(args)...};
  return FormatArgsStrict(format, values);
}

// Forgiving forms: on a malformed format or a missing argument, logs the error "Format: <reason>
// Format text: <format>" once and leaves the faulty placeholders as written.
std::string FormatArgs(std::string_view format, std::span<const Variant> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  const std::array<Variant, sizeof...(Args)> values{Variant(args)...};
  return FormatArgs(format, values);
}

// One value as "{0:<formatString>}" writes it ("" for the value's default text). Throws FormatError on a
// bad standard specifier.
std::string FormatValue(const Variant& value, std::string_view formatString = {});

// A moment with a date pattern. Throws FormatError on an unknown one-letter standard pattern.
std::string FormatDate(const DateTime& moment, std::string_view pattern);

}  // namespace Engine
