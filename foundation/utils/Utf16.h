#pragma once
// The one conversion between the system's texts (UTF-8 std::string) and UTF-16 code units, which is what
// the wire formats count and escape (positions, lengths, "\uXXXX" escapes).
//
// Rules, the same in every function:
// - Invalid UTF-8 (a stray continuation byte, a truncated or overlong sequence, a byte F5..FF, an encoded
//   surrogate, a value above U+10FFFF) reads as U+FFFD, one per maximal invalid subpart, so no input byte
//   sequence makes any of them fail.
// - A lone surrogate unit (a high one not followed by a low one, or a low one on its own) cannot be held
//   in UTF-8: converting it to UTF-8 writes U+FFFD. A valid pair becomes the one character it encodes.
// - Every character above U+FFFF counts as two units.

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf16 {

inline constexpr char32_t kReplacement = U'\uFFFD';

inline constexpr bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline constexpr bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
inline constexpr bool IsSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

// Decodes the character that starts at byte `pos` of `text` and moves `pos` past it. `pos` must be below
// text.size(). Invalid UTF-8 gives kReplacement and moves past the invalid subpart (at least one byte).
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// The number of UTF-16 units of a character: 2 above U+FFFF, else 1.
inline constexpr std::size_t UnitsOf(char32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }

// UTF-8 text to UTF-16 units and back.
std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view units);

// Appends one UTF-16 unit sequence to UTF-8 text, joining a pair given as two units.
// `pendingHigh` carries a high surrogate between calls (0 when none); call Flush at the end.
class Utf8Builder {
 public:
  explicit Utf8Builder(std::string& out) : out_(out) {}
  void AppendUnit(char16_t unit);
  void AppendCodePoint(char32_t codePoint);  // flushes a pending high surrogate first
  void Flush();                               // a pending high surrogate becomes U+FFFD

 private:
  std::string& out_;
  char16_t pendingHigh_ = 0;
};

// The number of UTF-16 units in UTF-8 text.
std::size_t Length(std::string_view text);

// The UTF-16 unit index of byte offset `byteOffset` (clamped to the text): the units of the characters
// that start before it.
std::size_t UnitIndexOfByte(std::string_view text, std::size_t byteOffset);

// The byte offset of the character holding UTF-16 unit `unitIndex`; text.size() when past the end. An index
// that falls on the second unit of a pair gives the pair's character.
std::size_t ByteOffsetOfUnit(std::string_view text, std::size_t unitIndex);

// The text with every invalid UTF-8 subpart replaced by U+FFFD (valid text comes back unchanged).
std::string Sanitize(std::string_view text);

// True when the text is valid UTF-8 with no encoded surrogates.
bool IsValidUtf8(std::string_view text);

}  // namespace Utf16
