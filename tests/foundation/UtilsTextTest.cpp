/*
 * Pins down the exact results of the static number, time, text and encoding helpers in Utils,
 * including their rounding, limits and error texts. Most tests walk a table of inputs and expected
 * values with EXPECT checks, so one wrong row is reported and the rest still run. Text goes in and
 * out as UTF-8, while lengths and positions are counted in UTF-16 units, which is why many rows
 * hold accented letters or characters outside the basic plane. Tests that watch the log or fix the
 * wall clock set that up before calling the helper.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "foundation/utils/Utils.h"
#include "platform/core/Time.h"
#include "tests/support/LogCapture.h"

using Engine::ArgumentError;
using Engine::ArgumentOutOfRangeError;
using Engine::DateTime;
using Engine::FormatError;
using Engine::Utils;

// The range is picked from the unrounded count, then the number is formatted. 999'999 is still in
// the k range, so 999.999 with one decimal becomes "1000k", not "1M". Within k and M, two decimals
// are kept below 100 and one from there on. Counts below 10'000, negative ones included, are
// written out with grouping, and M is the largest suffix.
TEST(UtilsNumbers, ShortenNumberPicksTheFormOfTheCountsRange) {
  struct Case {
    int64_t number;
    std::string_view expected;
  } cases[] = {
      {0, "0"},
      {9'999, "9,999"},
      {10'000, "10k"},
      {12'340, "12.34k"},
      {99'999, "100k"},  // the two-decimal pattern of its range rounds up
      {100'000, "100k"},
      {123'456, "123.5k"},
      {250'000, "250k"},
      {999'999, "1000k"},
      {1'000'000, "1M"},
      {1'234'567, "1.23M"},
      {1'500'000, "1.5M"},
      {99'999'999, "100M"},
      {100'000'000, "100M"},
      {123'456'789, "123.5M"},
      {150'000'000, "150M"},
      {-50'000, "-50,000"},
      {-1'234'567'890, "-1,234,567,890"},
      {std::numeric_limits<int64_t>::max(), "9223372036854.8M"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::ShortenNumber(c.number), c.expected) << c.number;
}

// Zero is accepted and gives an empty string, although the error text names 1 as the lower limit.
// The bad values sit just outside both ends, plus the smallest int32.
TEST(UtilsNumbers, RomanNumeralsWithTheirLimits) {
  struct Case {
    int32_t number;
    std::string_view expected;
  } cases[] = {{0, ""},     {1, "I"},     {4, "IV"},         {9, "IX"},          {14, "XIV"},
               {40, "XL"},  {90, "XC"},   {400, "CD"},       {1994, "MCMXCIV"}, {2024, "MMXXIV"},
               {3888, "MMMDCCCLXXXVIII"}, {3999, "MMMCMXCIX"}};
  for (const auto& c : cases) EXPECT_EQ(Utils::ToRoman(c.number), c.expected) << c.number;
  // Must exist before the failing calls, so that whatever they log would be counted.
  testing_support::LogCapture log;
  for (int32_t bad : {-1, 4000, std::numeric_limits<int32_t>::min()}) {
    try {
      Utils::ToRoman(bad);
      // Reached only if the call did not throw; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << bad;
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(std::string(e.what()), "insert value betwheen 1 and 3999");
    }
  }
  EXPECT_EQ(log.Count(), 0u) << "nothing is logged";
}

TEST(UtilsNumbers, RoundingAndSignedAndSizeForms) {
  // Halves go to the even tenth: 0.25 is 2.5 tenths and gives 0.2, while 0.75 is 7.5 tenths and
  // gives 0.8. Both are exact in binary, so they are true ties.
  struct Round {
    float value, expected;
  } rounds[] = {{0.25f, 0.2f}, {0.75f, 0.8f}, {-0.25f, -0.2f}, {1.26f, 1.3f}, {-1.04f, -1.0f}};
  for (const auto& c : rounds) EXPECT_FLOAT_EQ(Utils::RoundForUI(c.value), c.expected) << c.value;

  // At most three decimals are kept and trailing zeros dropped. A value that rounds to zero loses
  // its sign too, so -0.00005 reads "0" and not "-0".
  struct Signed {
    float value;
    std::string_view expected;
  } signs[] = {{0.5f, "+0.5"},    {-0.25f, "-0.25"}, {0.00005f, "0"}, {-0.00005f, "0"}, {0.0f, "0"},
               {1.23456f, "+1.235"}, {12.0f, "+12"},  {-3.0005f, "-3.001"}};
  for (const auto& c : signs) EXPECT_EQ(Utils::NormSigned(c.value), c.expected) << c.value;

  // One decimal below 10 MB, none from there on: 5'767'168 / 1'048'576 is 5.5, while 15'938'355
  // bytes are about 15.2 MB and read "15".
  struct Mb {
    int64_t bytes;
    std::string_view expected;
  } sizes[] = {{5'767'168, "5.5"}, {10'485'760, "10"}, {15'938'355, "15"}, {0, "0"}, {1'048'576, "1"},
               {10'433'332, "10"}};  // just above 9.95 MB rounds to 10 with one decimal
  for (const auto& c : sizes) EXPECT_EQ(Utils::ToMb(c.bytes), c.expected) << c.bytes;

  // Two digits are a minimum, not a limit, and the minus sign is not counted among them.
  struct Pad {
    int32_t value;
    std::string_view expected;
  } pads[] = {{0, "00"}, {5, "05"}, {123, "123"}, {-5, "-05"}, {59, "59"}};
  for (const auto& c : pads) EXPECT_EQ(Utils::Format00(c.value), c.expected) << c.value;
}

TEST(UtilsTime, UnixTimeConversionsAreUtcAndDoNotOverflowIn2038) {
  EXPECT_EQ(Utils::UnixStartTime, DateTime::FromCivil(1970, 1, 1));
  EXPECT_EQ(Utils::UnixStartTime.kind, Engine::DateTimeKind::Utc);
  // 19'782 whole days lead to the leap day, and the remaining 47'109 seconds are 13:05:09.
  EXPECT_EQ(Utils::FromUnixTimeSeconds(1'709'211'909), DateTime::FromCivil(2024, 2, 29, 13, 5, 9));
  EXPECT_EQ(Utils::FromUnixTimeMillis(1'709'211'909'999).kind, Engine::DateTimeKind::Utc);
  // A single h is the unpadded 12-hour form, so 13 becomes 1; the 999 milliseconds do not round
  // the second up.
  EXPECT_EQ(Utils::FormatUnixTimeMillis(1'709'211'909'999, "h:mm:ss"), "1:05:09");
  EXPECT_EQ(Utils::FormatUnixTimeSeconds(-1, "yyyy-MM-dd HH:mm:ss"), "1969-12-31 23:59:59");
  // Fractions are cut, also before 1970.
  EXPECT_EQ(Utils::GetUnixTime(Utils::FromUnixTimeMillis(1999)), 1);
  // Cut towards zero: -1.999 s gives -1, where rounding down would give -2.
  EXPECT_EQ(Utils::GetUnixTime(Utils::FromUnixTimeMillis(-1999)), -1);
  // The kind of the given moment is not converted.
  EXPECT_EQ(Utils::GetUnixTime(DateTime{DateTime::FromCivil(1970, 1, 2).ticks, Engine::DateTimeKind::Local}), 86400);
  // After January 2038 the 64-bit count stays right and the 32-bit one stops at its limit.
  const DateTime in2040 = DateTime::FromCivil(2040, 1, 1);
  // The count is above the int32 maximum of 2'147'483'647, so a 32-bit step on the way would show
  // here.
  EXPECT_EQ(Utils::GetUnixTime64(in2040), 2'208'988'800);
  EXPECT_EQ(Utils::GetUnixTime(in2040), std::numeric_limits<int32_t>::max());
  // Server values outside the calendar stop at its ends instead of wrapping.
  EXPECT_EQ(Utils::FromUnixTimeMillis(std::numeric_limits<int64_t>::max()).ticks, DateTime::kMaxTicks);
  EXPECT_EQ(Utils::FromUnixTimeSeconds(std::numeric_limits<int64_t>::min()).ticks, DateTime::kMinTicks);
}

TEST(UtilsTime, CurrentTimeComesFromThePlatformsUtcClock) {
  platform::Time::SetFakeWallClock(1'709'211'909'123);
  EXPECT_EQ(Utils::UnixTimeMillis(), 1'709'211'909'123);
  EXPECT_EQ(Utils::GetUnixTime(), 1'709'211'909);
  EXPECT_EQ(Utils::GetCurrentStringTime(), "2024-02-29 13:05:09");
  // The fake clock outlives the test body unless it is undone. The checks above are EXPECTs, so a
  // failed one still gets here; an ASSERT would return early and leave later tests with the fixed
  // time.
  platform::Time::UseSystemWallClock();
}

TEST(UtilsTime, ToStringTimeGivesUnpaddedMinutesAndSeconds) {
  // Seconds are cut to whole ones before the split: 125.7 becomes 125 = 2 * 60 + 5, and 59.9 stays
  // "0:59". For negative input both parts carry the sign, and NaN counts as zero.
  struct Case {
    float seconds;
    std::string_view expected;
  } cases[] = {{125.7f, "2:5"}, {59.9f, "0:59"}, {60.0f, "1:0"}, {0.0f, "0:0"}, {3600.0f, "60:0"},
               {-125.7f, "-2:-5"}, {std::numeric_limits<float>::quiet_NaN(), "0:0"}};
  for (const auto& c : cases) EXPECT_EQ(Utils::ToStringTime(c.seconds), c.expected) << c.seconds;
}

TEST(UtilsText, MultiplyAndLimitLengthAndCapitalize) {
  EXPECT_EQ(Utils::Multiply("ab", 3), "ababab");
  EXPECT_EQ(Utils::Multiply("ab", 0), "");
  // A negative count is an error only for a text that is not empty, as the next line shows.
  EXPECT_EQ(Utils::Multiply("", -2), "");
  EXPECT_THROW(Utils::Multiply("ab", -1), ArgumentError);

  struct Limit {
    std::string text;
    int32_t maximum;
    std::string expected;
  } limits[] = {
      {"abcdef", 3, "abc"},
      {"abc", 3, "abc"},
      {"abc", 10, "abc"},
      {"", 0, ""},
      {"Zo\u00eb!", 3, "Zo\u00eb"},               // counted in units, not bytes
      {"a\U0001F600b", 3, "a\U0001F600"},         // a pair is two units
      {"a\U0001F600b", 2, "a\uFFFD"},             // half a pair cannot stand in UTF-8
  };
  // Taken by value because LimitLength shortens the string it is given in place; the table keeps
  // its input.
  for (auto c : limits) {
    Utils::LimitLength(c.text, c.maximum);
    EXPECT_EQ(c.text, c.expected);
  }

  // Only the first character changes, and one without an upper-case form, such as a digit or an
  // emoji, stays as it is.
  struct Cap {
    std::string_view text, expected;
  } caps[] = {{"", ""},
              {"hello world", "Hello world"},
              {"Hello", "Hello"},
              {"1st", "1st"},
              {"\u00e9t\u00e9", "\u00c9t\u00e9"},
              {"\u0161koda", "\u0160koda"},
              {"\u0434\u043e\u043c", "\u0414\u043e\u043c"},
              {"\u03c9mega", "\u03a9mega"},
              {"\U0001F600x", "\U0001F600x"}};
  for (const auto& c : caps) EXPECT_EQ(Utils::GetCapitalized(c.text), c.expected) << c.text;
}

TEST(UtilsText, SplitKeepsEmptyPiecesAndCountsPieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Utils::Split("3:4", ':'), (V{"3", "4"}));
  EXPECT_EQ(Utils::Split(":a::b:", ':'), (V{"", "a", "", "b", ""}));
  // An empty text is one empty piece, not an empty list.
  EXPECT_EQ(Utils::Split("", ':'), (V{""}));
  EXPECT_EQ(Utils::Split("a\u00b7b", U'\u00b7'), (V{"a", "b"}));
  // The limit counts pieces, not cuts: the last one keeps the rest with its separators. So 1
  // returns the text whole, 0 returns nothing and a negative limit throws.
  EXPECT_EQ(Utils::Split("a:b:c:d", ':', 2), (V{"a", "b:c:d"}));
  EXPECT_EQ(Utils::Split("a:b", ':', 5), (V{"a", "b"}));
  EXPECT_EQ(Utils::Split("a:b", ':', 1), (V{"a:b"}));
  EXPECT_EQ(Utils::Split("a:b", ':', 0), V{});
  EXPECT_THROW(Utils::Split("a:b", ':', -1), ArgumentOutOfRangeError);
}

TEST(UtilsText, IndexOfAnyCountsUtf16Units) {
  EXPECT_EQ(Utils::IndexOfAny("a,b;c", ",;"), 1);
  // The search starts at unit 2, but the result still counts from the start of the text.
  EXPECT_EQ(Utils::IndexOfAny("a,b;c", ",;", 2), 3);
  EXPECT_EQ(Utils::IndexOfAny("a,b;c", "xyz"), -1);
  // A start equal to the length is allowed and finds nothing; one further throws, as checked
  // below.
  EXPECT_EQ(Utils::IndexOfAny("abc", "c", 3), -1);
  EXPECT_EQ(Utils::IndexOfAny("\U0001F600\u00e9,", ","), 3);  // the face is two units, é one
  EXPECT_EQ(Utils::IndexOfAny("x\u00e9", "\u00e9"), 1);
  EXPECT_EQ(Utils::LastIndexOfAny("a,b;c", ",;"), 3);
  // Here the start is where the backward search begins: from unit 2 the semicolon at 3 is out of
  // reach and the comma at 1 is found.
  EXPECT_EQ(Utils::LastIndexOfAny("a,b;c", ",;", 2), 1);
  EXPECT_EQ(Utils::LastIndexOfAny("a,b;c", ",;", 0), -1);
  EXPECT_EQ(Utils::LastIndexOfAny("", ","), -1);
  EXPECT_THROW(Utils::IndexOfAny("abc", ",", 4), ArgumentOutOfRangeError);
  // Stricter than the forward search: the start must be the index of an existing unit, so the
  // length itself throws.
  EXPECT_THROW(Utils::LastIndexOfAny("abc", ",", 3), ArgumentOutOfRangeError);
}

TEST(UtilsText, AppendHelpers) {
  std::string builder;
  Utils::AppendLine(builder, "one");
  Utils::AppendSemicolon(builder, "two");
  // The "0.0" pattern takes the tie 1.25 away from zero to 1.3, unlike RoundForUI, which goes to
  // the even digit.
  Utils::AppendFormatLine(builder, "{0}={1:0.0}", "x", 1.25);
  EXPECT_EQ(builder, "one\ntwo;x=1.3\n");
}

TEST(UtilsText, AppendFormatLineLogsAndRethrowsAMismatchAndAppendsNothing) {
  testing_support::LogCapture log;
  std::string builder = "kept";
  EXPECT_THROW(Utils::AppendFormatLine(builder, "{0} and {1}", 1), FormatError);
  // Not even "1 and ", the part before the placeholder without an argument, may be left in the
  // builder.
  EXPECT_EQ(builder, "kept");
  const auto lines = log.Lines();
  // An ASSERT, because the lines below index into the list.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].type, platform::LogType::Log);
  EXPECT_EQ(lines[0].text, "Failed to format:{0} and {1}");
  EXPECT_EQ(lines[1].type, platform::LogType::Log);
  EXPECT_NE(lines[1].text.find("Index (zero based)"), std::string::npos) << lines[1].text;
}

TEST(UtilsEncoding, NonAsciiEscapesBothWays) {
  // The emoji row follows the surrogate rule: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits
  // 0x3D give d83d and lower ten bits 0x200 give de00.
  struct Case {
    std::string_view plain, encoded;
  } cases[] = {
      {"NONE", "NONE"},
      {"Zo\u00eb", "Zo\\u00eb"},
      {"\u00e9", "\\u00e9"},
      {"\u4e2d", "\\u4e2d"},
      {"\U0001F600", "\\ud83d\\ude00"},  // outside the basic plane: one escape per unit
      {"a\\b\t\x7f", "a\\b\t\x7f"},      // codes below 128, backslash and controls, stay
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::EncodeNonAsciiCharacters(c.plain), c.encoded) << c.plain;
    EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters(c.encoded), c.plain) << c.encoded;
  }
}

TEST(UtilsEncoding, DecodingMatchesLeftToRightAndFailsOnNonHexLetters) {
  struct Case {
    std::string_view encoded, decoded;
  } cases[] = {
      {"\\u00E9", "\u00e9"},
      {"\\U00e9", "\\U00e9"},               // upper-case U is no escape
      {"x\\u00e", "x\\u00e"},               // too short at the end
      {"\\u00e9\\u00", "\u00e9\\u00"},
      {"\\\\u0041", "\\A"},                 // the second backslash starts the match
      {"\\u0041\\u0042", "AB"},
      {"\\ud83d", "\uFFFD"},                // a lone high surrogate
      {"\\ude00x", "\uFFFDx"},              // a lone low surrogate
      {"\\ud83dx\\ude00", "\uFFFDx\uFFFD"}, // a pair must be adjacent
      {"\\u00e9\\u00E9", "\u00e9\u00e9"},
      {"\\u0000", std::string_view("\0", 1)},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters(c.encoded), c.decoded) << c.encoded;
  // Encoding leaves an escape-looking text alone; decoding turns it into one character.
  EXPECT_EQ(Utils::EncodeNonAsciiCharacters("\\u0041"), "\\u0041");
  try {
    Utils::DecodeEncodedNonAsciiCharacters("C:\\users\\x");
    ADD_FAILURE();
  } catch (const FormatError& e) {
    EXPECT_EQ(std::string(e.what()), "The input string 'sers' was not in a correct format.");
  }
  EXPECT_THROW(Utils::DecodeEncodedNonAsciiCharacters("\\u12g4"), FormatError);
}

TEST(UtilsEncoding, HexBothWays) {
  EXPECT_EQ(Utils::HexToByteArray("0aFf"), (std::vector<uint8_t>{0x0a, 0xff}));
  EXPECT_EQ(Utils::ByteArrayToHexString(std::vector<uint8_t>{0x0a, 0xff}), "0aff");
  EXPECT_EQ(Utils::HexToByteArray(""), std::vector<uint8_t>{});
  EXPECT_EQ(Utils::ByteArrayToHexString({}), "");
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  // Covers both digits of a pair for all 256 byte values.
  EXPECT_EQ(Utils::HexToByteArray(Utils::ByteArrayToHexString(all)), all);
  // Not rejected: other characters give what the digit rule yields, kept to 8 bits.
  EXPECT_EQ(Utils::GetHexVal(u'g'), 16);
  EXPECT_EQ(Utils::GetHexVal(u'G'), 16);
  // The digit rule subtracts the code of '0': 32 - 48 = -16.
  EXPECT_EQ(Utils::GetHexVal(u' '), -16);
  // z counts as 122 - 87 = 35, so the pair makes 595, of which the low 8 bits, 83, remain.
  EXPECT_EQ(Utils::HexToByteArray("zz"), std::vector<uint8_t>{static_cast<uint8_t>(35 * 16 + 35)});
  try {
    Utils::HexToByteArray("abc");
    ADD_FAILURE();
  } catch (const ArgumentError& e) {
    EXPECT_EQ(std::string(e.what()), "The binary key cannot have an odd number of digits");
  }
  EXPECT_THROW(Utils::HexToByteArray("\u00e9"), ArgumentError);  // one unit, although two bytes
}

TEST(UtilsEncoding, Base64BothWays) {
  struct Case {
    std::string_view plain, encoded;
  } cases[] = {{"", ""},         {"f", "Zg=="},       {"fo", "Zm8="},        {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes(c.plain.begin(), c.plain.end());
    EXPECT_EQ(Utils::ToBase64String(bytes), c.encoded);
    EXPECT_EQ(Utils::FromBase64String(c.encoded), bytes) << c.encoded;
  }
  EXPECT_EQ(Utils::FromBase64String(" Zm9v\r\nYmFy "), (std::vector<uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
  // In turn: a length that is no multiple of four, a foreign character, too much padding, data
  // after padding, padding alone, and the dash of the URL-safe alphabet.
  for (std::string_view bad : {"Zm9", "Zm9v!A==", "Z===", "Zg=a", "====", "Zm-v"}) {
    EXPECT_THROW(Utils::FromBase64String(bad), FormatError) << bad;
  }
}

TEST(UtilsEncoding, Utf8NeverFailsOnContent) {
  const std::string text = "Zo\u00eb \U0001F600";
  EXPECT_EQ(Utils::UTF8GetBytes(text), std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(Utils::GetString(Utils::UTF8GetBytes(text)), text);
  // 0xC3 opens a two-byte sequence that 'b' cannot continue, so only 0xC3 is replaced and 'b' is
  // kept; 0xFF is not valid anywhere in UTF-8.
  const std::vector<uint8_t> invalid = {'a', 0xC3, 'b', 0xFF};
  EXPECT_EQ(Utils::GetString(invalid), "a\uFFFDb\uFFFD");
  // A lone surrogate has no UTF-8 form and becomes U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(Utils::UTF8GetBytes(std::u16string_view(u"a\xD800")), (std::vector<uint8_t>{'a', 0xEF, 0xBF, 0xBD}));
  const std::u16string units = u"\u00e9\U0001F600";
  const std::string utf8 = "\u00e9\U0001F600";
  // The surrogate pair must be joined into one four-byte sequence, not encoded as two of three
  // bytes.
  EXPECT_EQ(Utils::UTF8GetBytes(std::u16string_view(units)), std::vector<uint8_t>(utf8.begin(), utf8.end()));
}
