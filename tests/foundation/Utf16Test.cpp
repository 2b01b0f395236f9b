/*
 * Checks the conversions between UTF-8 bytes and UTF-16 units: counting units, mapping positions
 * both ways, replacing malformed input and converting whole texts. Malformed input on either side
 * is expected to come out as U+FFFD and not as a failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/utils/Utf16.h"

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf16, CountsUnitsNotBytes) {
  EXPECT_EQ(Utf16::Length("abc"), 3u);
  EXPECT_EQ(Utf16::Length("\xC3\xA9"), 1u);          // é
  EXPECT_EQ(Utf16::Length("\xE2\x82\xAC"), 1u);      // €
  EXPECT_EQ(Utf16::Length("\xF0\x9F\x98\x80"), 2u);  // U+1F600 is a surrogate pair
  // The literal is split because "b" is a hex digit and would otherwise join the escape before it.
  // Bytes: "a" at 0, the emoji at 1 to 4, "b" at 5. Units: "a" is 0, the pair 1 and 2, "b" 3.
  const std::string text = "a\xF0\x9F\x98\x80" "b";
  EXPECT_EQ(Utf16::UnitIndexOfByte(text, 5), 3u);  // "b" is unit 3
  EXPECT_EQ(Utf16::ByteOffsetOfUnit(text, 3), 5u);
  EXPECT_EQ(Utf16::ByteOffsetOfUnit(text, 2), 1u);  // the pair's second unit belongs to its character
  // A unit index past the end gives the byte size, here 6.
  EXPECT_EQ(Utf16::ByteOffsetOfUnit(text, 9), text.size());
}

TEST(Utf16, InvalidUtf8ReadsAsReplacementPerMaximalSubpart) {
  struct Case {
    const char* name;
    std::string input;
    std::string sanitized;
  };
  const Case cases[] = {
      {"stray continuation", "a\x80" "b", "a" + kFffd + "b"},
      {"truncated 3-byte at end", "a\xE2\x82", "a" + kFffd},
      {"truncated then ascii", "\xE2\x82" "x", kFffd + "x"},
      {"overlong 2-byte", "\xC0\xAF", kFffd + kFffd},
      {"overlong 3-byte", "\xE0\x80\xAF", kFffd + kFffd + kFffd},
      {"encoded surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
      {"above U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
      {"byte FF", "\xFF", kFffd},
      {"valid text unchanged", "\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
      {"real U+FFFD unchanged", kFffd, kFffd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16::Sanitize(c.input), c.sanitized) << c.name;
    // Valid means that sanitizing changes nothing, which also holds for a U+FFFD really present in
    // the input.
    EXPECT_EQ(Utf16::IsValidUtf8(c.input), c.input == c.sanitized) << c.name;
  }
}

TEST(Utf16, ConvertsBothWaysAndReplacesLoneSurrogates) {
  const std::string text = "x\xC3\xA9\xF0\x9F\x98\x80";
  const std::u16string units = Utf16::FromUtf8(text);
  EXPECT_EQ(units, (std::u16string{u'x', 0x00E9, 0xD83D, 0xDE00}));
  EXPECT_EQ(Utf16::ToUtf8(units), text);
  EXPECT_EQ(Utf16::ToUtf8(std::u16string{0xD83D}), kFffd);
  // A lone surrogate costs only itself: the "a" after it survives.
  EXPECT_EQ(Utf16::ToUtf8(std::u16string{0xDE00, u'a'}), kFffd + "a");
  EXPECT_EQ(Utf16::ToUtf8(std::u16string{0xD83D, u'a'}), kFffd + "a");
}

}  // namespace
