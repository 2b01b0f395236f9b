// The well-formedness check of message texts: the vector form must give the scalar form's answer for every
// input, since that answer alone decides which texts the replacing decoder sees. The scalar form itself is
// held to the rules by the cases with a known answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/binary/Utf8Check.h"

using namespace Engine;

namespace {

const auto* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Both forms on the text, once placed at the very end of its memory (the vector form copies its last
// block) and once with readable bytes after it (it loads the block whole; the bytes after are 0xF0, a lead
// byte, so a check that read them as part of the text would fail).
void ExpectSameAnswer(const std::string& text, const std::string& label) {
  const bool scalar = Utf8Check::WellFormedScalar(Bytes(text), text.size());
  EXPECT_EQ(Utf8Check::WellFormed(Bytes(text), text.size()), scalar) << label;
  if (!Utf8Check::HasVector()) return;
  std::vector<unsigned char> atEnd(text.begin(), text.end());
  EXPECT_EQ(Utf8Check::WellFormedVector(atEnd.data(), atEnd.size(), atEnd.data() + atEnd.size()), scalar)
      << label << " (at the end of its memory)";
  std::vector<unsigned char> followed(text.begin(), text.end());
  followed.resize(text.size() + 64, 0xF0);
  const unsigned char* end = followed.data() + followed.size();
  EXPECT_EQ(Utf8Check::WellFormedVector(followed.data(), text.size(), end), scalar)
      << label << " (followed by other bytes)";
}

std::string Ascii(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

// Characters of each length, at the edges of their ranges.
const std::vector<std::string> kGood = {
    "\xC2\x80", "\xDF\xBF", "\xC3\xA9",                          // two bytes
    "\xE0\xA0\x80", "\xE2\x9A\x94", "\xED\x9F\xBF", "\xEE\x80\x80", "\xEF\xBF\xBF",  // three
    "\xF0\x90\x80\x80", "\xF3\xBF\xBF\xBF", "\xF4\x8F\xBF\xBF",  // four
};

// One of each kind of malformed sequence.
const std::vector<std::string> kBad = {
    "\x80",              // a continuation byte alone
    "\xBF\xBF",          // two of them
    "\xC0\xAF",          // overlong two-byte forms
    "\xC1\xBF",
    "\xE0\x80\xAF",      // overlong three-byte form
    "\xE0\x9F\xBF",
    "\xF0\x80\x80\xAF",  // overlong four-byte form
    "\xF0\x8F\xBF\xBF",
    "\xED\xA0\x80",      // surrogates
    "\xED\xBF\xBF",
    "\xF4\x90\x80\x80",  // above U+10FFFF
    "\xF5\x80\x80\x80",
    "\xFF",
    "\xFE",
    "\xC3",              // cut short
    "\xC3" "a",
    "\xE2\x9A",
    "\xE2\x9A" "a",
    "\xE2" "a\x94",
    "\xF0\x9F\x98",
    "\xF0\x9F" "a\x80",
    "\xC3\xA9\xA9",      // one continuation too many
    "\xE2\x9A\x94\x94",
    "\xF0\x9F\x98\x80\x80",
};

TEST(Utf8Check, ScalarFormFollowsTheRules) {
  EXPECT_TRUE(Utf8Check::WellFormedScalar(nullptr, 0));
  for (const auto& good : kGood) EXPECT_TRUE(Utf8Check::WellFormedScalar(Bytes(good), good.size()));
  for (const auto& bad : kBad) {
    const std::string text = "ab" + bad + "cd";
    EXPECT_FALSE(Utf8Check::WellFormedScalar(Bytes(text), text.size())) << testing::PrintToString(bad);
  }
}

TEST(Utf8Check, VectorFormAgreesOnEveryLengthAndPosition) {
  for (std::size_t n = 0; n <= 80; ++n) {
    ExpectSameAnswer(Ascii(n), "ASCII of " + std::to_string(n));
    // A character, a malformed sequence, at each position of a text of this length (cut where it does
    // not fit, which makes a sequence cut short at the very end).
    for (const auto* table : {&kGood, &kBad}) {
      for (const auto& piece : *table) {
        for (std::size_t at = 0; at < n; ++at) {
          std::string text = Ascii(n);
          const std::size_t kept = std::min(piece.size(), n - at);
          text.replace(at, kept, piece, 0, kept);
          ExpectSameAnswer(text, testing::PrintToString(piece) + " at " + std::to_string(at) + " of " +
                                     std::to_string(n));
        }
      }
    }
  }
}

TEST(Utf8Check, VectorFormAgreesOnMixedTexts) {
  // Every character of several lengths, one after the other, so that sequences cross every block boundary;
  // then each sequence cut short at the end of the text and just before a block boundary.
  std::string mixed;
  for (int round = 0; round < 8; ++round)
    for (const auto& good : kGood) mixed += good + (round % 2 ? "" : "x");
  ASSERT_TRUE(Utf8Check::WellFormedScalar(Bytes(mixed), mixed.size()));
  for (std::size_t n = 0; n <= mixed.size(); ++n)
    ExpectSameAnswer(mixed.substr(0, n), "mixed text cut at " + std::to_string(n));
  for (const std::size_t boundary : {32u, 64u, 96u}) {
    for (const std::string cut : {"\xC3", "\xE2\x9A", "\xE2", "\xF0\x9F\x98", "\xF0\x9F", "\xF0"}) {
      std::string text = Ascii(boundary - cut.size()) + cut;
      EXPECT_FALSE(Utf8Check::WellFormedScalar(Bytes(text), text.size()));
      ExpectSameAnswer(text, "cut at the end of a block of " + std::to_string(boundary));
      ExpectSameAnswer(text + "tail", "cut before a block boundary of " + std::to_string(boundary));
      ExpectSameAnswer(text + "\x80\x80\x80", "completed across the boundary of " + std::to_string(boundary));
    }
  }
}

TEST(Utf8Check, VectorFormAgreesOnEveryTwoBytePair) {
  // Every pair of bytes after a lead of each length, at a block boundary and inside a block: covers each
  // table entry of the vector form against the scalar ranges.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      for (const std::size_t at : {5u, 31u}) {
        std::string text = Ascii(at);
        text += static_cast<char>(a);
        text += static_cast<char>(b);
        text += "\x80\x80";
        const std::string label = "bytes " + std::to_string(a) + " " + std::to_string(b);
        ExpectSameAnswer(text, label + " at " + std::to_string(at));
      }
    }
  }
}

}  // namespace
