/*
 * Text helpers that take and return UTF-8 but count, index and change case in UTF-16 units. The
 * limiting and searching methods convert to UTF-16 first, so the indexes they take and give are
 * unit positions, not byte offsets. Capitalizing calls ToUpperUnit directly, while lower-casing
 * reads a table inverted from it on first use, so a change to the upper-case rules changes both
 * directions. Both Split overloads end in SplitAt. The utils_detail functions write to the
 * platform log, and the formatting one also passes its failure on to the caller.
 */
#include "foundation/utils/Utf16.h"
#include "foundation/utils/Utils.h"
#include "platform/Log.h"

namespace Engine {
namespace {

// The same on every platform; AppendLine and AppendFormatLineArgs both end their lines with it.
constexpr std::string_view kLineEnd = "\n";

// Invariant upper case of one UTF-16 unit, for the scripts the game's names use.
char16_t ToUpperUnit(char16_t c) {
  // For blocks that alternate upper and lower case with the capital on the even unit: 0x101
  // becomes 0x100, and 0x100 stays as it is.
  auto pairEvenUpper = [](char16_t u) { return static_cast<char16_t>(u & 1 ? u - 1 : u); };
  // For blocks with the capital on the odd unit: 0x13A becomes 0x139, and 0x139 stays.
  auto pairOddUpper = [](char16_t u) { return static_cast<char16_t>(u & 1 ? u : u - 1); };
  if (c >= u'a' && c <= u'z') return c - 32;
  if (c < 0x80) return c;
  if (c == 0xB5) return 0x39C;
  // 0xF7 is the division sign; subtracting 32 would turn it into the multiplication sign 0xD7.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  // Has to be tested before the paired range 0x100 to 0x137, which would turn dotless i into
  // 0x130.
  if (c == 0x131) return u'I';
  if (c == 0x17F) return u'S';
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return pairEvenUpper(c);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return pairOddUpper(c);
  // Final sigma has to be tested before the range below, which would give 0x3A2 instead of the
  // capital sigma.
  if (c == 0x3C2) return 0x3A3;
  if ((c >= 0x3B1 && c <= 0x3CB)) return c - 32;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
    return pairEvenUpper(c);
  }
  if (c >= 0x4C1 && c <= 0x4CE) return pairOddUpper(c);
  if (c == 0x4CF) return 0x4C0;
  if (c >= 0x561 && c <= 0x586) return c - 48;
  if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return pairEvenUpper(c);
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
  return c;
}

// The lower case of every unit that ToUpperUnit changes, built once by inverting it. Where several units
// share one upper case (I from i and dotless i, S from s and long s, sigma and final sigma, mu and the
// micro sign) the ordinary letter is kept.
const std::u16string& LowerTable() {
  static const std::u16string table = [] {
    std::u16string lower(0x10000, u'\0');
    // Starts as the identity, so a unit without a lower case maps to itself. The counter is wider
    // than char16_t because a 16-bit one would wrap to 0 and never reach 0x10000.
    for (char32_t u = 0; u < 0x10000; ++u) lower[u] = static_cast<char16_t>(u);
    for (char32_t u = 0; u < 0x10000; ++u) {
      // The micro sign 0xB5 and final sigma 0x3C2 come before the ordinary 0x3BC and 0x3C3 in this
      // scan, so without the skip they would claim the shared capital first.
      if (u == 0x131 || u == 0x17F || u == 0x3C2 || u == 0xB5) continue;
      const char16_t upper = ToUpperUnit(static_cast<char16_t>(u));
      // The second test lets only the first unit claim a capital: 0x61 gives upper 0x41, whose
      // slot still holds 0x41, so lower[0x41] becomes 0x61.
      if (upper != u && lower[upper] == upper) lower[upper] = static_cast<char16_t>(u);
    }
    return lower;
  }();
  return table;
}

std::string Utf8Of(char32_t c) {
  std::string s;
  Utf16::AppendUtf8(s, c);
  return s;
}

// Cuts at each separator until count - 1 pieces are taken; the rest of the text, further
// separators included, becomes the last piece. "a,b,c" with count 2 gives "a" and "b,c"; "a,"
// gives "a" and an empty piece. Empty text gives one empty piece unless count is 0. The separator
// must not be empty, since the search would then match without moving forward.
std::vector<std::string> SplitAt(std::string_view text, std::string_view separator, int32_t count) {
  std::vector<std::string> pieces;
  if (count == 0) return pieces;
  size_t start = 0;
  while (static_cast<int32_t>(pieces.size()) < count - 1) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

}  // namespace

std::string Utils::Multiply(std::string_view text, int32_t count) {
  // Tested before the sign of count, so an empty text gives an empty result even for a negative
  // count.
  if (text.empty() || count == 0) return {};
  if (count < 0) throw ArgumentOutOfRangeError("Utils.Multiply: count is negative");
  std::string out;
  out.reserve(text.size() * static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) out += text;
  return out;
}

void Utils::LimitLength(std::string& text, int32_t maximum) {
  if (maximum < 0) throw ArgumentOutOfRangeError("Utils.LimitLength: maximum is negative");
  // Most texts are short or ASCII: count units only when the bytes could exceed the maximum.
  if (text.size() <= static_cast<size_t>(maximum)) return;
  // Bytes alone do not decide: two letters of two bytes each are 4 bytes but 2 units, so with a
  // maximum of 3 they stay whole. The early return above works because UTF-8 never needs fewer
  // bytes than UTF-16 needs units.
  std::u16string units = Utf16::FromUtf8(text);
  if (units.size() <= static_cast<size_t>(maximum)) return;
  units.resize(maximum);
  text = Utf16::ToUtf8(units);
}

std::string Utils::GetCapitalized(std::string_view text) {
  if (text.empty()) return std::string(text);
  size_t pos = 0;
  const char32_t first = Utf16::DecodeUtf8(text, pos);
  if (first > 0xFFFF) return std::string(text);
  std::string out;
  Utf16::AppendUtf8(out, ToUpperUnit(static_cast<char16_t>(first)));
  out.append(text.substr(pos));
  return out;
}

std::string Utils::ToLowerInvariant(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const std::u16string& lower = LowerTable();
  size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = Utf16::DecodeUtf8(text, pos);
    // The table ends at 0xFFFF; code points beyond it are copied without a case change.
    Utf16::AppendUtf8(out, c < 0x10000 ? static_cast<char32_t>(lower[c]) : c);
  }
  return out;
}

std::vector<std::string> Utils::Split(std::string_view text, char32_t separator) {
  // INT32_MAX serves as no limit on the number of pieces.
  return SplitAt(text, Utf8Of(separator), INT32_MAX);
}

std::vector<std::string> Utils::Split(std::string_view text, char32_t separator, int32_t count) {
  if (count < 0) throw ArgumentOutOfRangeError("Utils.Split: count is negative");
  return SplitAt(text, Utf8Of(separator), count);
}

int32_t Utils::IndexOfAny(std::string_view text, std::string_view anyOf, int32_t startIndex) {
  const std::u16string units = Utf16::FromUtf8(text);
  const std::u16string set = Utf16::FromUtf8(anyOf);
  // Checked after the conversion because the bound is in units. A start equal to the length is
  // allowed and finds nothing, giving -1.
  if (startIndex < 0 || static_cast<size_t>(startIndex) > units.size()) {
    throw ArgumentOutOfRangeError("Utils.IndexOfAny: start index is outside the text");
  }
  const size_t at = units.find_first_of(set, startIndex);
  return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

int32_t Utils::LastIndexOfAny(std::string_view text, std::string_view anyOf, int32_t startIndex) {
  const std::u16string units = Utf16::FromUtf8(text);
  // Comes before the range check, so an empty text answers -1 for any start index.
  if (units.empty()) return -1;
  // The search runs backward and includes startIndex, so it must name an existing unit; unlike in
  // IndexOfAny, the length itself is rejected.
  if (startIndex < 0 || static_cast<size_t>(startIndex) >= units.size()) {
    throw ArgumentOutOfRangeError("Utils.LastIndexOfAny: start index is outside the text");
  }
  const std::u16string set = Utf16::FromUtf8(anyOf);
  const size_t at = units.find_last_of(set, startIndex);
  return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

int32_t Utils::LastIndexOfAny(std::string_view text, std::string_view anyOf) {
  const size_t length = Utf16::Length(text);
  // An empty text has no last unit to start from, so it is answered here.
  return length == 0 ? -1 : LastIndexOfAny(text, anyOf, static_cast<int32_t>(length - 1));
}

std::string& Utils::AppendLine(std::string& builder, std::string_view text) {
  builder.append(text);
  builder.append(kLineEnd);
  return builder;
}

void Utils::AppendSemicolon(std::string& builder, std::string_view text) {
  builder.append(text);
  builder += ';';
}

namespace utils_detail {

std::string& AppendFormatLineArgs(std::string& builder, std::string_view format, std::span<const Variant> args) {
  // Formatted apart from the builder, so a failure leaves the builder without a partial line; the
  // format and the reason are logged before the same exception goes on.
  std::string text;
  try {
    text = FormatArgsStrict(format, args);
  } catch (const FormatError& e) {
    platform::Log::Info("Failed to format:" + std::string(format));
    platform::Log::Info(std::string("FormatException: ") + e.what());
    throw;
  }
  builder += text;
  builder.append(kLineEnd);
  return builder;
}

void LogEmptyArray() { platform::Log::Error("Empty array"); }

void LogIndexTooLarge(int index, std::size_t length) {
  platform::Log::Error("Index " + std::to_string(index) + " is greater than array length: " + std::to_string(length));
}

void LogIndexNegative(int index) { platform::Log::Error("Index is negative: " + std::to_string(index)); }

// Logs only. 300 with 8 bits and isSigned false reads "Value 300 was either too large or too small
// for an enumeration of unsigned 8-bit values."
void LogEnumOutOfRange(int64_t number, int bits, bool isSigned) {
  platform::Log::Error("Utils.ToEnum(long): Value " + std::to_string(number) +
                       " was either too large or too small for an enumeration of " + (isSigned ? "signed " : "unsigned ") +
                       std::to_string(bits) + "-bit values.");
}

}  // namespace utils_detail
}  // namespace Engine
