/*
 * Checks the composite formatter from the outside, as values and patterns in and text out. Most
 * tests walk a table of cases through one loop and stream a text of the row into the failure
 * message, so a failing row names itself. FormatValue and FormatDate take one value with its
 * pattern, while Format and FormatStrict take a whole text with {index,alignment:pattern}
 * placeholders. On a faulty text FormatStrict throws FormatError, while Format logs and keeps the
 * faulty part. The last test changes process-wide locale state and has to put it back for the
 * tests that run after it.
 */
#include "foundation/utils/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>

#include "tests/support/LogCapture.h"

using Engine::DateTime;
using Engine::Decimal;
using Engine::Format;
using Engine::FormatError;
using Engine::FormatStrict;
using Engine::FormatValue;
using Engine::Variant;

// Every row of the table gets the same two arguments, the text "1.4" and the number 233. Argument
// 0 is three characters wide, so {0,6} adds three spaces on the left and {0,-6} three on the
// right. In "{{{0}}}" braces pair up from the left: a literal brace, the placeholder, then a
// literal closing brace. Arguments that no placeholder uses are no error.
TEST(Format, FillsPlaceholdersByPositionWithAlignmentAndBraceEscapes) {
  struct Case {
    std::string_view format;
    std::string_view expected;
  } cases[] = {
      {"{0}.{1}", "1.4.233"},
      {"{1}-{0}-{1}", "233-1.4-233"},
      {"[{0,6}]", "[   1.4]"},
      {"[{0,-6}]", "[1.4   ]"},
      {"[{0,2}]", "[1.4]"},  // alignment never cuts
      {"{{{0}}}", "{1.4}"},
      {"{{0}}", "{0}"},
      {"no placeholders", "no placeholders"},
      {"{0 }", "1.4"},  // spaces after the index are allowed
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, "1.4", 233), c.expected) << c.format;
  // Alignment counts UTF-16 units: "é" is one, a character outside the basic plane two.
  EXPECT_EQ(Format("[{0,3}]", "\u00e9"), "[  \u00e9]");
  // The character fills two of the three units, so one space is added. Counting its four UTF-8
  // bytes would add none, counting it as one character would add two.
  EXPECT_EQ(Format("[{0,3}]", "\U0001F600"), "[ \U0001F600]");
}

// Without a pattern the value's kind decides the text. A float gets the shortest text among
// floats: 0.1f gives 0.1, where the same value widened to double would need 0.10000000149011612.
// The exponent form starts at 1E+15 for a double but already at 1E+07 for a float, and below
// 0.0001 on the small side.
TEST(Format, ValuesOfEveryKindUseTheirInvariantDefaultText) {
  struct Case {
    Variant value;
    std::string_view expected;
  } cases[] = {
      {nullptr, ""},
      {true, "True"},
      {false, "False"},
      {int8_t{-8}, "-8"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
      {0.1 + 0.2, "0.30000000000000004"},  // shortest text that reads back the same
      {1.5, "1.5"},
      {1e15, "1E+15"},
      {123456789012345.0, "123456789012345"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {-2.5e-10, "-2.5E-10"},
      {0.1f, "0.1"},
      {1e7f, "1E+07"},
      {1234567.0f, "1234567"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::optional<std::string>(), ""},
      {DateTime::FromCivil(2024, 3, 9, 7, 5, 1), "03/09/2024 07:05:01"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatValue(c.value), c.expected) << c.expected;
}

// A 0 forces a digit and a # shows one only if it is there: 5 through "00" is 05, 0.0 through "#"
// is empty. Each comma right after the last digit place divides by a thousand before rounding, so
// 1500000 through "0,," becomes 1.5 and prints 2. Sections stand for positive, negative and zero;
// the negative one gets the value without its sign, so -5 through "0;(0)" is (5).
TEST(Format, CustomNumericPatterns) {
  struct Case {
    Variant value;
    // Literals between digit places stay put while the digits fill the places from the right,
    // which is how 12345678 through "00-00-0000" becomes 12-34-5678.
    std::string_view pattern;
    std::string_view expected;
  } cases[] = {
      // Optional decimals: trailing zeros and a bare point are dropped, the last kept one rounds half away.
      {123.45, "0.#", "123.5"},
      {150.0, "0.#M", "150M"},
      {1.234567, "0.##M", "1.23M"},
      {99.999, "0.##k", "100k"},
      {-0.125, "0.##", "-0.13"},
      {-0.001, "0.##", "0"},  // a value that rounds to zero loses its sign
      {0.5f, "+0.###", "+0.5"},
      {1.23456f, "+0.###", "+1.235"},
      {-0.25f, "0.###", "-0.25"},
      // A double is taken to 15 significant digits first, so 1.005 rounds up as written.
      {1.005, "0.00", "1.01"},
      {5, "00", "05"},
      {-5, "00", "-05"},
      {123, "00", "123"},
      {0, "00", "00"},
      {7, "0.00", "7.00"},
      {0.5, "#.##", ".5"},
      {0.0, "#", ""},
      // Groups and scaling commas.
      {9999, "#,0", "9,999"},
      {-50000, "#,0", "-50,000"},
      {1234567, "#,0", "1,234,567"},
      {999.96, "#,###0.#", "1,000"},
      {12.34, "#,###0.#", "12.3"},
      {0.04, "#,###0.#", "0"},
      {1500000, "0,,", "2"},
      {1234567, "#,##0,k", "1,235k"},
      // Literals, percent and sections.
      {0.256, "0.0%", "25.6%"},
      {42, "'#'0", "#42"},
      {42, "\\#0", "#42"},
      {12345678, "00-00-0000", "12-34-5678"},
      {-5, "0;(0)", "(5)"},
      {0, "0;(0);zero", "zero"},
      {0.001, "0.#;(0.#);zero", "zero"},  // rounds to zero: the zero section
      {3.4, "0.0 ms", "3.4 ms"},
      {59.94, "0.", "60"},
      {Decimal::FromInt64(-15), "0.00", "-15.00"},
      {std::numeric_limits<int64_t>::min(), "#,0", "-9,223,372,036,854,775,808"},
  };
  // The smallest int64 is in the table because its magnitude does not fit an int64: negating it
  // before grouping the digits would overflow.
  for (const auto& c : cases) EXPECT_EQ(FormatValue(c.value, c.pattern), c.expected) << c.pattern;
}

// The number after the letter means the least count of digits for D and X, decimals for F, N, P
// and E, and significant digits for G: 12345 through G3 is 1.23E+04. F without a number gives two
// decimals.
TEST(Format, StandardNumericSpecifiers) {
  struct Case {
    Variant value;
    std::string_view format;
    std::string_view expected;
  } cases[] = {
      {int32_t{255}, "X8", "000000FF"},
      {int32_t{-1}, "X8", "FFFFFFFF"},  // the width of the value's type
      {int16_t{-1}, "x", "ffff"},
      {int64_t{-1}, "X", "FFFFFFFFFFFFFFFF"},
      {uint32_t{3000000000u}, "x8", "b2d05e00"},
      {42, "D5", "00042"},
      {-42, "D5", "-00042"},
      {1234.5678, "F2", "1234.57"},
      {1234.5678, "F", "1234.57"},
      {2.5, "F0", "3"},
      {-2.5, "F0", "-3"},
      {0.125, "F2", "0.13"},
      {7, "F1", "7.0"},
      {1234567.891, "N2", "1,234,567.89"},
      {-1234, "N0", "-1,234"},
      {0.1234, "P1", "12.3 %"},
      {12345.678, "E3", "1.235E+004"},
      {0.0, "E2", "0.00E+000"},
      {12345, "G3", "1.23E+04"},
      {0.5, "G", "0.5"},
      {1.0 / 3.0, "R", "0.3333333333333333"},
      {123.456, "g4", "123.5"},
  };
  // The rows 2.5, -2.5 and 0.125 are exact in binary, so they are true ties, and they go away from
  // zero: 3, -3 and 0.13, where rounding to even would give 2, -2 and 0.12.
  for (const auto& c : cases) EXPECT_EQ(FormatValue(c.value, c.format), c.expected) << c.format;
}

// A letter alone is a standard format: T is the whole time, s the sortable date and time. The
// percent sign in "%d" turns a lone d into the custom day number. Quoted text and a letter after a
// backslash are copied as they are.
TEST(Format, DatePatterns) {
  // An afternoon hour with a one-digit month, minute and second tells h from H and one letter from
  // two.
  const DateTime moment = DateTime::FromCivil(2024, 2, 29, 13, 5, 9).Plus(1234567, 1);  // 0.1234567 s
  struct Case {
    std::string_view pattern;
    std::string_view expected;
  } cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "2024-02-29 13:05:09"},
      {"h:mm:ss", "1:05:09"},
      {"hh tt", "01 PM"},
      {"H:m:s", "13:5:9"},
      {"d/M/yy", "29/2/24"},
      {"ddd dd MMM", "Thu 29 Feb"},
      {"dddd, MMMM", "Thursday, February"},
      {"ss.fff", "09.123"},
      {"'at' HH\\h", "at 13h"},
      {"%d", "29"},
      {"T", "13:05:09"},
      {"s", "2024-02-29T13:05:09"},
  };
  for (const auto& c : cases) EXPECT_EQ(Engine::FormatDate(moment, c.pattern), c.expected) << c.pattern;
  // Midnight is hour 0 but reads 12 on the twelve-hour clock, which the afternoon moment above
  // cannot show.
  EXPECT_EQ(Engine::FormatDate(DateTime::FromCivil(2024, 1, 1, 0, 0, 0), "h:mm"), "12:00");
  EXPECT_EQ(Format("{0:yyyy-MM-dd}", moment), "2024-02-29");
  // A lone letter that is no standard format throws instead of being printed as itself.
  EXPECT_THROW(Engine::FormatDate(moment, "Q"), FormatError);
}

// The only argument is the number 5, so {1} is already one past the end. {-1} is malformed rather
// than out of range, and a space is refused before the index although it is allowed after it.
TEST(Format, StrictFormThrowsOnEveryMalformedFormat) {
  struct Case {
    std::string_view format;
    std::string_view error;
  } cases[] = {
      {"{1}", "Index (zero based) must be greater than or equal to zero and less than the size of the argument list."},
      {"{0", "Input string was not in a correct format."},
      {"a } b", "Input string was not in a correct format."},
      {"{}", "Input string was not in a correct format."},
      {"{x}", "Input string was not in a correct format."},
      {"{ 0}", "Input string was not in a correct format."},
      {"{-1}", "Input string was not in a correct format."},
      {"{0,}", "Input string was not in a correct format."},
      {"{0:00", "Input string was not in a correct format."},
      {"{0,99999999}", "Input string was not in a correct format."},  // no huge paddings from outside
      {"{0:Q}", "Format specifier was invalid."},
      {"{0:F1000}", "Format specifier was invalid."},
  };
  for (const auto& c : cases) {
    try {
      FormatStrict(c.format, 5);
      // Reached only if nothing was thrown; without it a malformed format that was accepted would
      // pass unnoticed.
      ADD_FAILURE() << "no error for " << c.format;
    } catch (const FormatError& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.format;
    }
  }
  EXPECT_THROW(FormatStrict("{0:D}", 1.5), FormatError);  // D and X are for integers only
}

TEST(Format, ForgivingFormLogsOnceAndKeepsFaultyPlaceholders) {
  testing_support::LogCapture log;
  // A text ignores its format part, so "{0:Q}" is fine here; the other three placeholders are not.
  EXPECT_EQ(Format("a {0} {1} {x} } {0:Q} end", "A"), "a A {1} {x} } A end");
  const auto errors = log.Texts(platform::LogType::Error);
  // Stops the test if the count is off, since reading errors[0] from an empty list would be
  // undefined.
  ASSERT_EQ(errors.size(), 1u);
  // Of the three faults the first one met, {1}, is the one reported, together with the whole
  // format text.
  EXPECT_EQ(errors[0],
            "Format: Index (zero based) must be greater than or equal to zero and less than the size of the argument "
            "list. Format text: a {0} {1} {x} } {0:Q} end");
  // Clearing before each further call makes the next count belong to that call alone.
  log.Clear();
  EXPECT_EQ(Format("open {0", 1), "open {0");
  EXPECT_EQ(log.Count(), 1u);
  log.Clear();
  EXPECT_EQ(Format("{0} fine", 1), "1 fine");
  EXPECT_EQ(log.Count(), 0u);
}

namespace {
// A comma-decimal culture for the C++ global locale, available on any machine.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The byte 3, not the character '3', stands for groups of three digits; the character would mean
  // groups of 51.
  std::string do_grouping() const override { return "\3"; }
};
}  // namespace

TEST(Format, DoesNotDependOnTheProcessLocale) {
  // Neither the C++ global locale nor (where one is installed) a comma-decimal C locale may leak into the
  // wire or the screen texts.
  const std::string previousC = std::setlocale(LC_ALL, nullptr);
  // Where this locale is not installed the call returns null and changes nothing, and the test
  // still covers the C++ side. The name saved above is a copy because later setlocale calls may
  // overwrite the returned buffer.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // The locale owns the new facet and deletes it with its last copy.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  EXPECT_EQ(FormatValue(1234.5), "1234.5");
  EXPECT_EQ(FormatValue(1234567.891, "N2"), "1,234,567.89");
  EXPECT_EQ(FormatValue(0.5f, "+0.###"), "+0.5");
  EXPECT_EQ(Format("{0:0.0}", 2.25), "2.3");
  EXPECT_EQ(Decimal::FromDouble(1.25)->ToString(), "1.25");
  // The C++ locale goes back first, because installing a named one also sets the C locale; the
  // saved C name then has the last word. The checks above are all EXPECT, so a failed one still
  // gets here.
  std::locale::global(previous);
  std::setlocale(LC_ALL, previousC.c_str());
}
