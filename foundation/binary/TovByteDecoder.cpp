/*
 * Holds the string, array and failure paths of the message cursor. Strings and arrays both begin
 * with GetCount, which checks the int32 prefix against the bytes left, and then move the shared
 * index through Take. A check that fails ends in FailAt, which throws, so callers never see a
 * partial value.
 */
#include "foundation/binary/TovByteDecoder.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "foundation/utils/Utf16.h"

namespace Engine {

std::string TovByteDecoder::GetString() {
  const std::size_t n = GetCount(1);
  const std::uint8_t* p = Take(n);
  const auto* text = reinterpret_cast<const char*>(p);
  if (Utf8Check::WellFormed(p, n, data_ + size_)) return std::string(text, n);
  return Utf16::Sanitize(std::string_view(text, n));
}

std::string_view TovByteDecoder::Replaced(const std::uint8_t* p, std::size_t n, std::string& scratch) {
  scratch = Utf16::Sanitize(std::string_view(reinterpret_cast<const char*>(p), n));
  return scratch;
}

// `at` is where the count itself starts, while Remaining() is taken after its four bytes. In a
// 10-byte message that opens with a string count of 9, the error names 6 remaining bytes and
// offset 0.
void TovByteDecoder::FailCount(std::int32_t count, std::size_t at) const {
  if (count < 0) FailAt("TovByteDecoder: negative count " + std::to_string(count), at);
  FailAt("TovByteDecoder: count " + std::to_string(count) + " exceeds the " + std::to_string(Remaining()) +
             " bytes that remain",
         at);
}

template <class T, class F>
std::vector<T> TovByteDecoder::GetArray(std::size_t itemBytes, F&& readOne) {
  // itemBytes is the smallest wire size of one item, which bounds the reserve below: with 10 bytes
  // left and 4-byte items, a count above 2 throws.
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
  // Four bytes is the least a string takes, its own count; an empty one has nothing more.
  return GetArray<std::string>(4, [this] { return GetString(); });
}

void TovByteDecoder::FailAt(const std::string& text, std::size_t offset) {
  throw TovDecodeError(text + " at byte offset " + std::to_string(offset));
}

// Take calls this before it moves the index, so the offset reported is where the failed read
// began.
void TovByteDecoder::FailShort(std::size_t n) const {
  Fail("TovByteDecoder: read of " + std::to_string(n) + " bytes runs past the end of the " + std::to_string(size_) + " bytes");
}

}  // namespace Engine
