/*
 * Converts text between UTF-8 and UTF-16 units around one decoder and one encoder. DecodeUtf8
 * advances the byte position by at least one on each call, which is what ends the loops built on
 * it, even on malformed input. The offset functions keep no index and walk from the start of the
 * text each time, so their cost grows with the distance walked.
 */
#include "foundation/utils/Utf16.h"

namespace Utf16 {
namespace {

inline bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  const unsigned char b0 = s[pos];
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  // Length and the allowed range of the second byte (Unicode's table of well-formed sequences): this
  // rejects overlong forms, encoded surrogates and values above U+10FFFF at the second byte, so an invalid
  // sequence is consumed as its maximal subpart.
  std::size_t length;
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    // E0 80 would begin a value below U+0800, which fits in two bytes, and ED A0 would begin
    // U+D800, a surrogate.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    ++pos;
    return kReplacement;
  }
  std::size_t i = pos + 1;
  if (i >= n || s[i] < lo || s[i] > hi) {
    // The byte that broke the sequence is not consumed, since it may start the next character: E2
    // 41 gives U+FFFD and then "A".
    pos = i;
    return kReplacement;
  }
  cp = (cp << 6) | (s[i] & 0x3F);
  for (std::size_t k = 2; k < length; ++k) {
    ++i;
    if (i >= n || !IsContinuation(s[i])) {
      pos = i;
      return kReplacement;
    }
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  pos = i + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (IsSurrogate(cp) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // U+00E9 splits into 3 and 0x29, giving the bytes C3 A9.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  // This is enough for the whole result, as each decoded piece takes at least as many bytes as it
  // gives units.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = DecodeUtf8(text, pos);
    if (cp > 0xFFFF) {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give the pair D83D
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

void Utf8Builder::AppendUnit(char16_t unit) {
  if (pendingHigh_ != 0) {
    if (IsLowSurrogate(unit)) {
      char32_t cp = 0x10000 + ((static_cast<char32_t>(pendingHigh_) - 0xD800) << 10) + (unit - 0xDC00);
      pendingHigh_ = 0;
      AppendUtf8(out_, cp);
      return;
    }
    // The unmatched high surrogate is written out first; the new unit then goes through the check
    // below, since it may itself open a pair.
    pendingHigh_ = 0;
    AppendUtf8(out_, kReplacement);
  }
  if (IsHighSurrogate(unit)) {
    pendingHigh_ = unit;
    return;
  }
  AppendUtf8(out_, unit);  // a lone low surrogate becomes U+FFFD here
}

void Utf8Builder::AppendCodePoint(char32_t codePoint) {
  Flush();
  AppendUtf8(out_, codePoint);
}

void Utf8Builder::Flush() {
  if (pendingHigh_ != 0) {
    pendingHigh_ = 0;
    AppendUtf8(out_, kReplacement);
  }
}

std::string ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  Utf8Builder builder(out);
  for (char16_t u : units) builder.AppendUnit(u);
  // A high surrogate at the very end is still held in the builder and would be lost without this
  // call.
  builder.Flush();
  return out;
}

std::size_t Length(std::string_view text) { return UnitIndexOfByte(text, text.size()); }

std::size_t UnitIndexOfByte(std::string_view text, std::size_t byteOffset) {
  if (byteOffset > text.size()) byteOffset = text.size();
  std::size_t units = 0, pos = 0;
  while (pos < byteOffset) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      ++units;
      continue;
    }
    // An offset inside a character counts that whole character: in a text of one two-byte
    // character, offsets 1 and 2 both give 1.
    units += UnitsOf(DecodeUtf8(text, pos));
  }
  return units;
}

std::size_t ByteOffsetOfUnit(std::string_view text, std::size_t unitIndex) {
  std::size_t units = 0, pos = 0;
  while (pos < text.size()) {
    std::size_t start = pos;
    units += UnitsOf(DecodeUtf8(text, pos));
    // The count now includes this character, so passing unitIndex means it holds that unit: in "a"
    // followed by U+1F600, indexes 1 and 2 both return byte 1.
    if (units > unitIndex) return start;
  }
  return text.size();
}

std::string Sanitize(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  // The extra eight bytes are only a head start: one bad byte can become three, and the string
  // grows further if needed.
  out.reserve(text.size() + 8);
  std::size_t pos = 0;
  while (pos < text.size()) AppendUtf8(out, DecodeUtf8(text, pos));
  return out;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    std::size_t start = pos;
    char32_t cp = DecodeUtf8(text, pos);
    // A real U+FFFD is three bytes EF BF BD; a replacement for bad input never is.
    if (cp == kReplacement && pos - start != 3) return false;
    // A truncated sequence such as F0 9F 98 also consumes three bytes, so the length alone does
    // not prove a real U+FFFD.
    if (cp == kReplacement && static_cast<unsigned char>(text[start]) != 0xEF) return false;
  }
  return true;
}

}  // namespace Utf16
