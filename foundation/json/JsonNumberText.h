#pragma once
// The printer's number texts. A double prints in the invariant general form with 15 significant digits:
// trailing zeros dropped, "E+XX" / "E-XX" (at least two exponent digits) for decimal exponents >= 15 or
// <= -5, plain "0.000123" style otherwise; "NaN", "Infinity", "-Infinity", and "0" for both zeros.
// Integers print in plain digits. Each call builds the text in place and appends it to `out` in one go; the
// Write forms write it at `at`, which must have kJsonNumberRoom bytes of room (they may all be written), and
// give the end of the text.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine {

constexpr std::size_t kJsonNumberRoom = 48;
char* WriteJsonNumber(char* at, double d);
char* WriteJsonLong(char* at, std::int64_t v);
char* WriteJsonUlong(char* at, std::uint64_t v);

void AppendJsonNumber(std::string& out, double d);
void AppendJsonLong(std::string& out, std::int64_t v);
void AppendJsonUlong(std::string& out, std::uint64_t v);

}  // namespace Engine
