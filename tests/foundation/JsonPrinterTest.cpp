/*
 * Builds small trees by hand and compares the printed JSON with exact text, so layout, number form
 * and escaping are pinned byte for byte. Layout cases go through ToString on objects and arrays,
 * while the number and string tables call the printer on single values. Two cases also parse the
 * output or an equivalent text, to show that reading and writing agree. The locale case changes
 * process-wide state and has to put it back before it checks anything.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>

#include "foundation/json/JsonValue.h"

using Engine::JsonArray;
using Engine::JsonObject;
using Engine::JsonValue;

namespace {

Engine::JsonObjectPtr WorkedExample() {
  auto b = JsonObject::Make();
  b->Add("c", "x");
  auto e = JsonObject::Make();
  e->Add("e", true);
  auto d = JsonArray::Make();
  d->Add(std::int64_t{1});
  d->Add(e);
  auto root = JsonObject::Make();
  root->Add("a", std::int64_t{1});
  root->Add("b", b);
  root->Add("d", d);
  root->Add("f", JsonObject::Make());
  return root;
}

TEST(JsonPrinter, WorkedExampleByteForByte) {
  // Arrays add no indentation of their own: the object inside "d" is two containers deep, yet its
  // brace has one tab, like that of "b". An empty object stays on its key's line, with its depth
  // in tabs before each brace.
  const std::string expected =
      "{\n"
      "\t\"a\":1,\n"
      "\t\"b\":\n"
      "\t{\n"
      "\t\t\"c\":\"x\"\n"
      "\t},\n"
      "\t\"d\":[1,\n"
      "\t{\n"
      "\t\t\"e\":true\n"
      "\t}],\n"
      "\t\"f\":\t{\t}\n"
      "}";
  EXPECT_EQ(WorkedExample()->ToString(), expected);
  // Printing leaves nothing behind: the same tree prints the same text again.
  EXPECT_EQ(WorkedExample()->ToString(), expected);
}

TEST(JsonPrinter, EmptyContainersAndArraysOnTheirOwn) {
  EXPECT_EQ(JsonObject().ToString(), "{}");
  EXPECT_EQ(JsonArray().ToString(), "[]");
  auto inner = JsonObject::Make();
  inner->Add("k", 1);
  JsonArray array;
  array.Add(inner);
  array.Add("s");
  // An object that comes first follows the bracket directly; the line break seen in the worked
  // example comes after a comma. A string after a comma gets none.
  EXPECT_EQ(array.ToString(), "[{\n\t\"k\":1\n},\"s\"]");
  // Nested two levels down: the empty object carries two tabs on each side.
  auto middle = JsonObject::Make();
  middle->Add("e", JsonObject::Make());
  JsonObject outer;
  outer.Add("m", middle);
  EXPECT_EQ(outer.ToString(), "{\n\t\"m\":\n\t{\n\t\t\"e\":\t\t{\t\t}\n\t}\n}");
}

TEST(JsonPrinter, NumberTexts) {
  struct Case {
    double number;
    const char* text;
  };
  // Doubles print with up to 15 significant digits and no trailing zeros. The scientific form
  // starts below 0.0001 and at 1e15, with at least two exponent digits. 0.1f shows its float error
  // because it is widened to double first.
  const Case cases[] = {
      {1.0, "1"},
      {0.1, "0.1"},
      {12.5, "12.5"},
      {-2.5, "-2.5"},
      {100.0, "100"},
      {1234.5678, "1234.5678"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1.5e-5, "1.5E-05"},
      {1e15, "1E+15"},
      {999999999999999.0, "999999999999999"},
      {123456789012345.6, "123456789012346"},
      {9.999999999999999e14, "1E+15"},  // rounding to 15 digits carries into the exponent
      {123456789012345678901.0, "1.23456789012346E+20"},
      {1e100, "1E+100"},
      {-1e-100, "-1E-100"},
      {5e-324, "4.94065645841247E-324"},
      {static_cast<double>(0.1f), "0.100000001490116"},
      {0.0, "0"},
      {-0.0, "0"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonValue(c.number).ToString(), c.text) << c.text;
  // Integers keep their full 19 or 20 digits, beyond the 15 a double would get.
  EXPECT_EQ(JsonValue(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
  EXPECT_EQ(JsonValue(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
  EXPECT_EQ(JsonValue::Of(0.5f)->ToString(), "0.5");
}

TEST(JsonPrinter, StringEscapes) {
  struct Case {
    std::string text;
    const char* printed;
  };
  // Values come out as pure ASCII, with lowercase hex. U+1F600 less 0x10000 is 0xF600: its top ten
  // bits, 0x3D, give d83d and its low ten, 0x200, give de00.
  const Case cases[] = {
      {"a\"b", "\"a\\\"b\""},
      {"\t", "\"\\t\""},
      {"\b\f\n\r", "\"\\b\\f\\n\\r\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"/", "\"/\""},
      {"\xC3\xA9", "\"\\u00e9\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"\xF0\x9F\x98\x80", "\"\\ud83d\\ude00\""},  // each half of the pair
      {"\xE2\x82\xAC", "\"\\u20ac\""},
      {"bad\xFF", "\"bad\\ufffd\""},
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonValue::SerializeString(c.text), c.printed) << c.printed;
}

TEST(JsonPrinter, KeysEscapeOnlyQuoteBackslashAndControls) {
  JsonObject object;
  object.Add("a\"b\\c\nd\x01", 1);
  object.Add("\xC3\xA9/x", 2);
  // Unlike values, keys keep non-ASCII characters as raw UTF-8.
  EXPECT_EQ(object.ToString(), "{\n\t\"a\\\"b\\\\c\\nd\\u0001\":1,\n\t\"\xC3\xA9/x\":2\n}");
  // The escaped key reads back as the same key.
  auto back = JsonObject::Parse(object.ToString());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetLong("a\"b\\c\nd\x01"), 1);
}

TEST(JsonPrinter, ReplacedKeyKeepsItsPlace) {
  JsonObject object;
  object.Add("a", 1);
  object.Add("b", 2);
  object.Add("a", "x");
  EXPECT_EQ(object.ToString(), "{\n\t\"a\":\"x\",\n\t\"b\":2\n}");
}

// A comma-decimal locale must not leak into the wire format.
TEST(JsonPrinter, OutputIgnoresTheGlobalLocale) {
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, so a stream using this locale would write 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
  };
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // Copied into a string because later setlocale calls may overwrite the returned buffer.
  const std::string previousC = std::setlocale(LC_ALL, nullptr);
  const bool haveCLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");

  JsonObject object;
  object.Add("n", 1234.5);
  object.Add("i", 1234567);
  const std::string printed = object.ToString();
  auto parsed = JsonObject::Parse("{\"n\":1234.5}");

  // Both locales are restored before the checks, since a failing ASSERT returns at once and would
  // leave later tests with the comma.
  std::setlocale(LC_ALL, previousC.c_str());
  std::locale::global(previous);
  EXPECT_EQ(printed, "{\n\t\"n\":1234.5,\n\t\"i\":1234567\n}");
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->GetNumber("n"), 1234.5);
  if (!haveCLocale) GTEST_LOG_(INFO) << "no comma-decimal C locale installed; checked the C++ global locale only";
}

}  // namespace

namespace {

// The printer takes a shortcut for most doubles; across many bit patterns it must give the same 15-digit
// value as rounding with printf's precise conversion.
TEST(JsonPrinter, NumberTextMatchesFifteenDigitRounding) {
  // The xorshift state must not be zero, or it would stay zero; a fixed seed repeats the same
  // sequence on each run.
  std::uint64_t state = 88172645463325252ull;
  for (int i = 0; i < 200000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    double d;
    std::memcpy(&d, &state, sizeof d);
    if (!std::isfinite(d) || d == 0) continue;
    char expected[40];
    // One digit before the point and 14 after it make 15 significant digits.
    std::snprintf(expected, sizeof expected, "%.14e", d);
    const std::string printed = JsonValue::NumberText(d);
    // Compared as parsed doubles because the spellings differ, such as 1E+15 against
    // 1.00000000000000e+15.
    ASSERT_EQ(std::strtod(printed.c_str(), nullptr), std::strtod(expected, nullptr)) << expected << " " << printed;
  }
}

}  // namespace
