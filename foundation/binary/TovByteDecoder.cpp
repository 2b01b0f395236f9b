#include "foundation/binary/TovByteDecoder.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "foundation/utils/Utf16.h"

namespace Engine {

float TovByteDecoder::GetFloat() { return std::bit_cast<float>(Read<std::uint32_t>()); }

double TovByteDecoder::GetDouble() { return std::bit_cast<double>(Read<std::uint64_t>()); }

namespace {

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF): such text is copied as it
// is; anything else goes through the replacing decoder.
bool WellFormed(const unsigned char* p, std::size_t n) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  // Eight bytes as a word whose lowest byte is the first.
  const auto word = [p](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, p + at, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
  };
  std::size_t i = 0;
  while (i < n) {
    // ASCII, the usual text, is passed over eight bytes at a time, the last eight of a text overlapping those
    // before; the next byte from 0x80 on is found at once.
    std::uint64_t high;
    if (i + 8 <= n) {
      high = word(i) & kHighBits;
      if (high == 0) {
        i += 8;
        continue;
      }
    } else if (n >= 8) {
      high = (word(n - 8) & kHighBits) >> (8 * (i - (n - 8)));
      if (high == 0) return true;
    } else if (p[i] < 0x80) {
      ++i;
      continue;
    } else {
      high = 0x80;
    }
    i += static_cast<std::size_t>(std::countr_zero(high)) / 8;
    const unsigned char c = p[i];
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (len > n - i) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

}  // namespace

std::string TovByteDecoder::GetString() {
  const std::size_t n = GetCount(1);
  const std::uint8_t* p = Take(n);
  const auto* text = reinterpret_cast<const char*>(p);
  if (WellFormed(p, n)) return std::string(text, n);
  return Utf16::Sanitize(std::string_view(text, n));
}

std::string_view TovByteDecoder::GetStringView(std::string& scratch) {
  const std::size_t n = GetCount(1);
  const std::uint8_t* p = Take(n);
  const auto* text = reinterpret_cast<const char*>(p);
  if (WellFormed(p, n)) return {text, n};
  scratch = Utf16::Sanitize(std::string_view(text, n));
  return scratch;
}

std::size_t TovByteDecoder::GetCount(std::size_t minItemBytes) {
  const std::size_t at = index_;
  const std::int32_t count = GetInt();
  if (count < 0) FailAt("TovByteDecoder: negative count " + std::to_string(count), at);
  const auto n = static_cast<std::size_t>(count);
  if (minItemBytes > 0 && n > Remaining() / minItemBytes)
    FailAt("TovByteDecoder: count " + std::to_string(count) + " exceeds the " + std::to_string(Remaining()) + " bytes that remain",
           at);
  return n;
}

template <class T, class F>
std::vector<T> TovByteDecoder::GetArray(std::size_t itemBytes, F&& readOne) {
  const std::size_t n = GetCount(itemBytes);
  std::vector<T> items;
  items.reserve(n);
  for (std::size_t i = 0; i < n; ++i) items.push_back(readOne());
  return items;
}

std::vector<std::int8_t> TovByteDecoder::GetSByteArray() {
  return GetArray<std::int8_t>(1, [this] { return GetSByte(); });
}
std::vector<bool> TovByteDecoder::GetBoolArray() {
  return GetArray<bool>(1, [this] { return GetBool(); });
}
std::vector<std::int16_t> TovByteDecoder::GetShortArray() {
  return GetArray<std::int16_t>(2, [this] { return GetShort(); });
}
std::vector<std::int32_t> TovByteDecoder::GetIntArray() {
  return GetArray<std::int32_t>(4, [this] { return GetInt(); });
}
std::vector<float> TovByteDecoder::GetFloatArray() {
  return GetArray<float>(4, [this] { return GetFloat(); });
}
std::vector<std::int64_t> TovByteDecoder::GetLongArray() {
  return GetArray<std::int64_t>(8, [this] { return GetLong(); });
}
std::vector<double> TovByteDecoder::GetDoubleArray() {
  return GetArray<double>(8, [this] { return GetDouble(); });
}
std::vector<char16_t> TovByteDecoder::GetCharArray() {
  return GetArray<char16_t>(2, [this] { return GetChar(); });
}
std::vector<std::string> TovByteDecoder::GetStringArray() {
  return GetArray<std::string>(4, [this] { return GetString(); });
}

void TovByteDecoder::FailAt(const std::string& text, std::size_t offset) {
  throw TovDecodeError(text + " at byte offset " + std::to_string(offset));
}

void TovByteDecoder::FailShort(std::size_t n) const {
  Fail("TovByteDecoder: read of " + std::to_string(n) + " bytes runs past the end of the " + std::to_string(size_) + " bytes");
}

}  // namespace Engine
