#pragma once
// The printer's number texts. A double prints in the invariant general form with 15 significant digits:
// trailing zeros dropped, "E+XX" / "E-XX" (at least two exponent digits) for decimal exponents >= 15 or
// <= -5, plain "0.000123" style otherwise; "NaN", "Infinity", "-Infinity", and "0" for both zeros.
// Integers print in plain digits. Each call builds the text in place and appends it to `out` in one go.

#include <cstdint>
#include <string>

namespace Engine {

void AppendJsonNumber(std::string& out, double d);
void AppendJsonLong(std::string& out, std::int64_t v);
void AppendJsonUlong(std::string& out, std::uint64_t v);

}  // namespace Engine
