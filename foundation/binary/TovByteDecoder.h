#pragma once
// The cursor over one binary message: the bytes, a read index that starts at 0 and moves past every read,
// and the per-message state of the schema reader (the registry snapshot the whole message decodes
// against, and the nesting depth). All multi-byte numbers are little-endian.
//
// Every read checks the bytes that remain first, and every count is checked against them before anything
// is reserved: a short, corrupt or hostile message throws TovDecodeError (with the byte offset), never
// reads past the end and never asks for more memory than the message could describe.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/binary/Utf8Check.h"

namespace Engine {

class TovSchemasResponse;

// A message that cannot be decoded as a whole; no partial result comes back.
class TovDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TovByteDecoder {
 public:
  explicit TovByteDecoder(std::span<const std::uint8_t> bytes,
                          std::shared_ptr<const TovSchemasResponse> schemas = nullptr)
      : data_(bytes.data()), size_(bytes.size()), schemas_(std::move(schemas)) {}

  std::uint8_t GetByte() { return *Take(1); }
  std::int8_t GetSByte() { return static_cast<std::int8_t>(*Take(1)); }
  bool GetBool() { return *Take(1) != 0; }
  std::int16_t GetShort() { return static_cast<std::int16_t>(Read<std::uint16_t>()); }
  std::int32_t GetInt() { return static_cast<std::int32_t>(Read<std::uint32_t>()); }
  float GetFloat() { return std::bit_cast<float>(Read<std::uint32_t>()); }
  std::int64_t GetLong() { return static_cast<std::int64_t>(Read<std::uint64_t>()); }
  double GetDouble() { return std::bit_cast<double>(Read<std::uint64_t>()); }
  char16_t GetChar() { return static_cast<char16_t>(Read<std::uint16_t>()); }
  // An int32 byte count, then that many bytes of UTF-8; malformed sequences read as U+FFFD.
  std::string GetString();
  // The same text without a copy when it is well-formed UTF-8 (a view into the message), else decoded into
  // `scratch`; valid while the message and `scratch` are.
  std::string_view GetStringView(std::string& scratch) {
    const std::size_t n = GetCount(1);
    const std::uint8_t* p = Take(n);
    if (Utf8Check::WellFormed(p, n, data_ + size_)) [[likely]]
      return {reinterpret_cast<const char*>(p), n};
    return Replaced(p, n, scratch);
  }
  // The next n bytes as they stand.
  std::span<const std::uint8_t> GetBytes(std::size_t n) { return {Take(n), n}; }

  // An int32 count, then that many items of the single form.
  std::vector<std::int8_t> GetSByteArray();
  std::vector<bool> GetBoolArray();
  std::vector<std::int16_t> GetShortArray();
  std::vector<std::int32_t> GetIntArray();
  std::vector<float> GetFloatArray();
  std::vector<std::int64_t> GetLongArray();
  std::vector<double> GetDoubleArray();
  std::vector<char16_t> GetCharArray();
  std::vector<std::string> GetStringArray();

  // An int32 count of items that take at least `minItemBytes` each; negative counts and counts the
  // remaining bytes cannot hold throw.
  std::size_t GetCount(std::size_t minItemBytes) {
    const std::size_t at = index_;
    const std::int32_t count = GetInt();
    const auto n = static_cast<std::size_t>(count);
    // Inlined, so that the division is by the caller's constant.
    if (count < 0 || (minItemBytes > 0 && n > Remaining() / minItemBytes)) FailCount(count, at);
    return n;
  }

  std::size_t Index() const { return index_; }
  std::size_t Size() const { return size_; }
  std::size_t Remaining() const { return size_ - index_; }

  // The registry the message decodes against (null: none).
  const std::shared_ptr<const TovSchemasResponse>& Schemas() const { return schemas_; }
  void SetSchemas(std::shared_ptr<const TovSchemasResponse> schemas) { schemas_ = std::move(schemas); }

  // Nesting of objects, lists and maps; deeper than kMaxDepth throws (a hostile message would otherwise
  // exhaust the stack of the receive thread).
  static constexpr int kMaxDepth = 512;
  class DepthGuard {
   public:
    explicit DepthGuard(TovByteDecoder& decoder) : decoder_(decoder) {
      if (++decoder_.depth_ > kMaxDepth) decoder_.Fail("TovByteDecoder: nesting deeper than " + std::to_string(kMaxDepth));
    }
    ~DepthGuard() { --decoder_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    TovByteDecoder& decoder_;
  };

  // Throws TovDecodeError with the text and the current byte offset.
  [[noreturn]] void Fail(const std::string& text) const { FailAt(text, index_); }
  [[noreturn]] static void FailAt(const std::string& text, std::size_t offset);

 private:
  const std::uint8_t* Take(std::size_t n) {
    if (n > size_ - index_) FailShort(n);
    const std::uint8_t* p = data_ + index_;
    index_ += n;
    return p;
  }
  template <class U>
  U Read() {
    const std::uint8_t* p = Take(sizeof(U));
    U value = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    return value;
  }
  template <class T, class F>
  std::vector<T> GetArray(std::size_t itemBytes, F&& readOne);
  [[noreturn]] void FailShort(std::size_t n) const;
  [[noreturn]] void FailCount(std::int32_t count, std::size_t at) const;
  std::string_view Replaced(const std::uint8_t* p, std::size_t n, std::string& scratch);

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t index_ = 0;
  int depth_ = 0;
  std::shared_ptr<const TovSchemasResponse> schemas_;
};

}  // namespace Engine
