#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "foundation/json/JsonValue.h"
#include "foundation/utils/Utf16.h"
#include "tests/support/LogCapture.h"

using Engine::JsonArray;
using Engine::JsonObject;
using Engine::JsonValueType;

namespace {

std::string Expecting(const std::string& expected, int position, const std::string& got, const std::string& text) {
  return "Invalid json string, expecting \"" + expected + "\" at position " + std::to_string(position) +
         ". Got \"" + got + "\" in \"" + text + "\"";
}

TEST(JsonParser, RejectsWithTheExactMessageAndPosition) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"[1,2]", Expecting("{", 0, "[", "[1,2]")},
      {"{\"a\" 1}", Expecting(":", 5, "1", "{\"a\" 1}")},
      {"{\"a\":tru}", Expecting("true", 5, "t", "{\"a\":tru}")},
      {"{\"a\":fals", Expecting("false", 5, "f", "{\"a\":fals")},
      {"{\"a\":nul}", Expecting("null", 5, "n", "{\"a\":nul}")},
      {"{\"a\":1 2}", Expecting("valid number", 7, "2", "{\"a\":1 2}")},
      {"{\"a\":1;}", Expecting("valid number", 6, ";", "{\"a\":1;}")},
      {"{\"a\":-}", Expecting("valid number", 5, "-", "{\"a\":-}")},
      {"{\"a\":]}", Expecting("valid array", 5, "]", "{\"a\":]}")},
      {"{\"a\":x}", Expecting("beginning of value", 5, "x", "{\"a\":x}")},
      {"{\"a\":\"x\" \"b\"}", Expecting(", } ]", 9, "\"", "{\"a\":\"x\" \"b\"}")},
      {"{\"a", Expecting("key string", 1, "?", "{\"a")},
      {"{\"a\":\"x", Expecting("string value", 5, "?", "{\"a\":\"x")},
      {"{\"a\":\"\\u12", Expecting("string value", 5, "?", "{\"a\":\"\\u12")},
      {"{\"a\":\"\\uzzzz\"}", Expecting("string value", 5, "?", "{\"a\":\"\\uzzzz\"}")},
      // A closing bracket that does not match the innermost open container is refused.
      {"{\"a\":1]", Expecting("}", 6, "]", "{\"a\":1]")},
      {"{\"a\":[1}", Expecting("]", 7, "}", "{\"a\":[1}")},
      // Positions count UTF-16 units: é is one unit, U+1F600 two.
      {"{\"\xC3\xA9\":x}", Expecting("beginning of value", 5, "x", "{\"\xC3\xA9\":x}")},
      {"{\"\xF0\x9F\x98\x80\":x}", Expecting("beginning of value", 6, "x", "{\"\xF0\x9F\x98\x80\":x}")},
      // Invalid UTF-8 outside strings is shown (and quoted) as U+FFFD.
      {"{\"a\":\xFF}", Expecting("beginning of value", 5, "\xEF\xBF\xBD", "{\"a\":\xEF\xBF\xBD}")},
      {"{\"a\":1", "Unexpected end of string"},
      {"   ", "Unexpected end of string"},
      {"{\"a\":1,  ", "Unexpected end of string"},
      {"{\"a\":1, /* never closed", "Unexpected end of string"},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture capture;
    EXPECT_EQ(JsonObject::Parse(c.text), nullptr) << c.text;
    EXPECT_EQ(capture.Texts(platform::LogType::Error), std::vector<std::string>{c.message}) << c.text;
  }
}

TEST(JsonParser, ParseFailureTellsWhereWithoutLogging) {
  struct Case {
    std::string text;
    std::optional<std::string> failure;
  };
  const Case cases[] = {
      {"{\"a\":1}", std::nullopt},
      {"", std::nullopt},
      {"{\n \"a\": 1,\n \"b\" 2\n}", "expecting \":\" at position 16 (line 3), got \"2\""},
      {"[1,2]", "expecting \"{\" at position 0 (line 1), got \"[\""},
      {"{\"\xF0\x9F\x98\x80\":x}", "expecting \"beginning of value\" at position 6 (line 1), got \"x\""},
      // A cut answer: the end of the text, wherever it fell.
      {"{\"result\":\"Ok\",\n\"task\":{", "unexpected end of the text at position 24 (line 2)"},
      {"{\"a\":\"x", "expecting \"string value\" at position 5 (line 1), got \"?\""},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture capture;
    EXPECT_EQ(JsonObject::ParseFailure(c.text), c.failure) << c.text;
    EXPECT_TRUE(capture.Texts().empty()) << c.text;
  }
}

TEST(JsonParser, AbsentAndEmptyText) {
  testing_support::LogCapture capture;
  EXPECT_EQ(JsonObject::Parse(static_cast<const char*>(nullptr)), nullptr);
  auto empty = JsonObject::Parse("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Count(), 0u);
  EXPECT_EQ(capture.Count(), 0u);
}

TEST(JsonParser, AcceptsTheLenientForms) {
  const char* texts[] = {
      "{}",
      " \t\n{ \r\n } ",
      "{\"a\":1,}",
      "{\"a\":[1,],}",
      "{\"a\":1}xyz",
      "/* lead */{/* k */\"a\"/* s */:/* v */1,/* e */}",
      "{/* a * b / c **/\"a\":1}",
      "\xC2\xA0{\xE3\x80\x80\"a\"\xE2\x80\xA8:1}",  // Unicode spaces: no-break, ideographic, line separator
  };
  for (const char* text : texts) {
    testing_support::LogCapture capture;
    auto object = JsonObject::Parse(text);
    ASSERT_NE(object, nullptr) << text;
    EXPECT_EQ(capture.Count(), 0u) << text;
    EXPECT_LE(object->Count(), 1u) << text;
    if (object->Count() == 1) {
      EXPECT_TRUE(object->ContainsKey("a")) << text;
    }
  }
}

TEST(JsonParser, NumberKindsAndExactIntegers) {
  struct Case {
    const char* token;
    JsonValueType type;
    std::int64_t asLong;
    std::uint64_t asUlong;
    double asNumber;
  };
  constexpr auto kMaxU = std::numeric_limits<std::uint64_t>::max();
  constexpr auto kMinL = std::numeric_limits<std::int64_t>::min();
  const Case cases[] = {
      {"5", JsonValueType::Ulong, 5, 5, 5.0},
      {"0", JsonValueType::Ulong, 0, 0, 0.0},
      {"007", JsonValueType::Ulong, 7, 7, 7.0},
      {"-5", JsonValueType::Long, -5, static_cast<std::uint64_t>(-5), -5.0},
      {"-0", JsonValueType::Long, 0, 0, 0.0},
      {"5.0", JsonValueType::Number, 0, 0, 5.0},
      {"1e2", JsonValueType::Number, 0, 0, 100.0},
      {"-1.5E-1", JsonValueType::Number, 0, 0, -0.15},
      {"1 ", JsonValueType::Ulong, 1, 1, 1.0},
      {"18446744073709551615", JsonValueType::Ulong, -1, kMaxU, 18446744073709551615.0},
      {"9223372036854775807", JsonValueType::Ulong, std::numeric_limits<std::int64_t>::max(),
       9223372036854775807ull, 9223372036854775807.0},
      {"-9223372036854775808", JsonValueType::Long, kMinL, 9223372036854775808ull, -9223372036854775808.0},
      {"18446744073709551616", JsonValueType::Number, 0, 0, 18446744073709551616.0},
      {"1e400", JsonValueType::Number, 0, 0, std::numeric_limits<double>::infinity()},
      {"-9223372036854775809", JsonValueType::Number, 0, 0, -9223372036854775809.0},
      {"99999999999999999999", JsonValueType::Number, 0, 0, 1e20},
      {"-65.613616999999977", JsonValueType::Number, 0, 0, -65.613616999999977},
      {"1E+2", JsonValueType::Number, 0, 0, 100.0},
      {"-1e-400", JsonValueType::Number, 0, 0, -0.0},
  };
  // Each token right before its delimiter (read while scanned), with a blank after it (the whole token read
  // apart), and as an array item before "]" and ",": all must agree.
  for (const auto& c : cases) {
    const std::string token = c.token;
    for (const std::string& text : {"{\"a\":" + token + "}", "{\"a\":" + token + " }", "{\"a\":" + token + "\n,\"b\":0}",
                                    "{\"x\":[" + token + "],\"a\":" + token + "}", "{\"x\":[" + token + ",1]}"}) {
      SCOPED_TRACE(text);
      auto object = JsonObject::Parse(text);
      ASSERT_NE(object, nullptr);
      const auto* array = object->FindValue("x") ? object->FindValue("x")->ArrayPtr() : nullptr;
      const Engine::JsonValue* value = array ? &array->values[0] : object->FindValue("a");
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->Type(), c.type);
      EXPECT_EQ(value->Long(), c.asLong);
      EXPECT_EQ(value->Ulong(), c.asUlong);
      EXPECT_EQ(value->Number(), c.asNumber);
    }
  }
  // Text that only begins like a number is refused in every framing.
  testing_support::LogCapture log;
  for (const char* bad : {"{\"a\":1.5x}", "{\"a\":1e}", "{\"a\":-}", "{\"a\":[1e+,2]}", "{\"a\":12a}", "{\"a\":1.5.5}"})
    EXPECT_EQ(JsonObject::Parse(bad), nullptr) << bad;
}

TEST(JsonParser, IntegersRoundTripExactly) {
  const char* text = "{\"u\":18446744073709551615,\"l\":-9223372036854775808,\"p\":9007199254740993}";
  auto object = JsonObject::Parse(text);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetValue("u")->ToString(), "18446744073709551615");
  EXPECT_EQ(object->GetValue("l")->ToString(), "-9223372036854775808");
  EXPECT_EQ(object->GetValue("p")->ToString(), "9007199254740993");  // 2^53 + 1: no double in between
  EXPECT_EQ(object->GetLong("u"), -1);
}

TEST(JsonParser, StringEscapes) {
  struct Case {
    const char* literal;  // the JSON text between the quotes
    std::string text;
  };
  const Case cases[] = {
      {"\\u00e9", "\xC3\xA9"},
      {"\\u00E9", "\xC3\xA9"},
      {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},
      {"\\ud83d", "\xEF\xBF\xBD"},           // a lone high surrogate
      {"\\ude00x", "\xEF\xBF\xBD" "x"},       // a lone low surrogate
      {"\\ud83dx", "\xEF\xBF\xBD" "x"},
      {"a\\xb", "ab"},                        // an unknown escape drops both characters
      {"\\\"\\\\\\/", "\"\\/"},
      {"\\b\\f\\n\\r\\t", "\b\f\n\r\t"},
      {"tab\there", "tab\there"},             // control characters are taken unchanged
      {"\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC"},
      {"bad\xC3", "bad\xEF\xBF\xBD"},         // invalid UTF-8 reads as U+FFFD
      // Plain text, then the first escape: the text before it is kept as it stands.
      {"a plain run of more than sixteen bytes\\u00e9\\n", "a plain run of more than sixteen bytes\xC3\xA9\n"},
      {"\xC3\xA9 then \\u0041\\u20ac", "\xC3\xA9 then A\xE2\x82\xAC"},
      {"x\\u0000y", std::string("x\0y", 3)},
  };
  for (const auto& c : cases) {
    auto object = JsonObject::Parse(std::string("{\"a\":\"") + c.literal + "\"}");
    ASSERT_NE(object, nullptr) << c.literal;
    EXPECT_EQ(object->GetString("a"), c.text) << c.literal;
  }
  const std::string withNul("{\"a\":\"x\0y\"}", 11);
  auto object = JsonObject::Parse(withNul);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetString("a"), std::string("x\0y", 3));
}

// Invalid UTF-8 in a string reads as U+FFFD, one per maximal invalid subpart, in a value and in a key,
// wherever it stands in the string; so the texts and the printed document are valid UTF-8. A U+FFFD
// written out is a character like any other and stays.
TEST(JsonParser, InvalidUtf8InStringsReadsAsReplacement) {
  const std::string r = "\xEF\xBF\xBD";
  const std::string rr = r + r, rrr = rr + r, rrrr = rrr + r;
  const std::string e = "\xC3\xA9", smiley = "\xF0\x9F\x98\x80";
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      // Truncated sequences.
      {"\xC3", r},
      {"\xE2", r},
      {"\xE2\x82", r},
      {"\xF0", r},
      {"\xF0\x9F", r},
      {"\xF0\x9F\x98", r},  // three bytes, as long as a U+FFFD written out
      {"\xF4\x8F\xBF", r},
      {"\xF0\x9F\x98" + smiley, r + smiley},
      {"\xC3\xC3\xA9", r + e},
      // Overlong forms.
      {"\xC0\xAF", rr},
      {"\xC1\xBF", rr},
      {"\xE0\x80\xAF", rrr},
      {"\xE0\x9F\xBF", rrr},
      {"\xF0\x80\x80\xAF", rrrr},
      {"\xF0\x8F\xBF\xBF", rrrr},
      // Surrogates encoded in UTF-8.
      {"\xED\xA0\x80", rrr},
      {"\xED\xBF\xBF", rrr},
      {"\xED\xA0\xBD\xED\xB8\x80", rrr + rrr},  // a pair, each half on its own
      // Above U+10FFFF, and bytes that never occur in UTF-8.
      {"\xF4\x90\x80\x80", rrrr},
      {"\xF5\x80\x80\x80", rrrr},
      {"\xF8\x88\x80\x80\x80", rrrr + r},
      {"\xFE", r},
      {"\xFF", r},
      // Stray continuation bytes.
      {"\x80", r},
      {"\xBF\xBF", rr},
      {e + "\xA9", e + r},
      // U+FFFD written out, alone and beside an invalid sequence of the same length.
      {r, r},
      {r + "\xF0\x9F\x98" + r, rrr},
  };
  // Each sequence alone, before and after an ASCII character, before a multi-byte one, and after an escape.
  struct Place {
    std::string before, readBefore, printedBefore, after;
  };
  const Place places[] = {{"", "", "", ""},
                          {"", "", "", "x"},
                          {"x", "x", "x", ""},
                          {"", "", "", e},
                          {"\\n", "\n", "\\n", ""}};
  for (const auto& c : cases) {
    for (const auto& p : places) {
      const std::string written = "k" + p.before + c.bytes + p.after;
      const std::string read = "k" + p.readBefore + c.text + p.after;
      const std::string document = "{\"" + written + "\":\"" + written + "\"}";
      SCOPED_TRACE(testing::PrintToString(document));
      auto object = JsonObject::Parse(document);
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->GetKeys(), std::vector<std::string>{read});
      EXPECT_EQ(object->GetString(read), read);
      // Keys print as they are held, so what the key holds reaches the output.
      const std::string printed = object->ToString();
      EXPECT_TRUE(Utf16::IsValidUtf8(printed));
      EXPECT_EQ(printed.substr(0, printed.find(':')), "{\n\t\"k" + p.printedBefore + c.text + p.after + "\"");
    }
  }
}

// A number beyond the double range is infinite when its magnitude is large and zero when it is small,
// whichever part of the text makes it so: the digits before the point, the zeros after it, the exponent.
// A minus sign gives -Infinity and -0.
TEST(JsonParser, OutOfRangeNumbersReadByTheirMagnitude) {
  const std::string zeros(400, '0');
  const std::string hugeExponent = "99999999999999999999";
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string token;
    double value;
  };
  const Case cases[] = {
      {"1e400", kInf},
      {"1E+400", kInf},
      {"1.8e308", kInf},
      {"1e" + hugeExponent, kInf},
      {"1" + zeros, kInf},
      {"1" + zeros + ".5", kInf},
      {"1" + zeros + ".", kInf},
      {"1" + zeros + "e-10", kInf},  // about 1e390
      {"1" + zeros + "e-50", kInf},
      {zeros + "1e400", kInf},  // leading zeros add nothing
      {"0." + zeros + "1e" + hugeExponent, kInf},
      {"1e-400", 0},
      {"2e-324", 0},
      {"1e-" + hugeExponent, 0},
      {"0." + zeros + "1", 0},
      {"0." + zeros + "1e50", 0},  // about 1e-351
      {"0." + zeros + "1e-10", 0},
      {zeros + "." + zeros + "1", 0},
      {"1" + zeros + "e-" + hugeExponent, 0},
      // Long texts that land inside the range read exactly.
      {"1" + zeros + "e-300", 1e100},
      {"0." + zeros + "1e300", 1e-101},
  };
  for (const auto& c : cases) {
    for (const bool negative : {false, true}) {
      const std::string token = (negative ? "-" : "") + c.token;
      const double expected = negative ? -c.value : c.value;
      auto object = JsonObject::Parse("{\"a\":" + token + "}");
      ASSERT_NE(object, nullptr) << token;
      const Engine::JsonValue* value = object->FindValue("a");
      EXPECT_EQ(value->Type(), JsonValueType::Number) << token;
      EXPECT_EQ(value->Number(), expected) << token;
      EXPECT_EQ(std::signbit(value->Number()), negative) << token;
    }
  }
}

TEST(JsonParser, DuplicateKeyKeepsFirstPlaceAndLastValue) {
  auto object = JsonObject::Parse("{\"a\":1,\"b\":2,\"a\":3}");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetKeys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(object->GetLong("a"), 3);
}

TEST(JsonParser, NestedContainers) {
  auto object = JsonObject::Parse("{\"a\":{\"b\":[1,{\"c\":[]},[true,false,null]]},\"d\":\"e\"}");
  ASSERT_NE(object, nullptr);
  auto array = object->GetObject("a")->GetArray("b");
  ASSERT_EQ(array->Length(), 3);
  EXPECT_EQ((*array)[1].Obj()->GetArray("c")->Length(), 0);
  EXPECT_EQ((*array)[2].Array()->ToString(), "[true,false,null]");
  EXPECT_EQ(object->GetString("d"), "e");
}

TEST(JsonParser, DeepNestingCostsNoStack) {
  constexpr int kDepth = 100000;
  std::string arrays = "{\"a\":" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
  auto parsed = JsonObject::Parse(arrays);
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->ToString(), "{\n\t\"a\":" + std::string(kDepth, '[') + std::string(kDepth, ']') + "\n}");
  parsed.reset();  // printing and dropping the tree must not recurse either

  std::string objects;
  for (int i = 0; i < kDepth; ++i) objects += "{\"a\":";
  objects += "1";
  objects += std::string(kDepth, '}');
  auto deep = JsonObject::Parse(objects);
  ASSERT_NE(deep, nullptr);
  deep.reset();

  testing_support::LogCapture capture;
  std::string unclosed = "{\"a\":" + std::string(kDepth, '[') + std::string(kDepth - 1, ']');
  EXPECT_EQ(JsonObject::Parse(unclosed), nullptr);
  EXPECT_TRUE(capture.Contains("Unexpected end of string"));
}

TEST(JsonParser, ArrayTextAndIsArray) {
  auto array = JsonArray::Parse("[1,\"x\",[2]]");
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->ToString(), "[1,\"x\",[2]]");
  EXPECT_EQ(JsonArray::Parse("5"), nullptr);  // parses, but holds no array

  testing_support::LogCapture capture;
  EXPECT_EQ(JsonArray::Parse("[1,"), nullptr);  // the wrapping brace closes the text
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{Expecting("beginning of value", 14, "}", "{ \"array\" :[1,}")});
  capture.Clear();
  EXPECT_EQ(JsonArray::Parse("[x]"), nullptr);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{Expecting("beginning of value", 12, "x", "{ \"array\" :[x]}")});

  EXPECT_TRUE(JsonObject::IsArray(" /* c */ [1]"));
  EXPECT_FALSE(JsonObject::IsArray("{}"));
  EXPECT_FALSE(JsonObject::IsArray("   "));
  EXPECT_FALSE(JsonObject::IsArray(""));
}

}  // namespace
