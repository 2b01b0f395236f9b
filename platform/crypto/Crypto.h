#pragma once
// Thin wrappers over OpenSSL: AES-128-CBC (zero padding or PKCS#7), MD5 and SHA-1 (raw or lower-case hex),
// Base64 and bytes from the system's secure generator. Every function is thread-safe and keeps no state.
// Failures (a key or vector of the wrong size, bad PKCS#7 padding, malformed Base64) throw CryptoError.

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::crypto {

class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class AesPadding {
  // 0x00 bytes up to a whole block; nothing is added when the length already is one. Deciphering keeps the
  // zeros: the caller knows what its plain text may end with.
  Zero,
  Pkcs7,
};

constexpr std::size_t kAesBlockSize = 16;

// Key and vector must be 16 bytes each.
std::vector<std::uint8_t> AesCbcEncrypt(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv, AesPadding padding);
// With zero padding the input must be a whole number of blocks.
std::vector<std::uint8_t> AesCbcDecrypt(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv, AesPadding padding);

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data);
std::array<std::uint8_t, 20> Sha1(std::span<const std::uint8_t> data);
std::string Md5Hex(std::span<const std::uint8_t> data);
std::string Sha1Hex(std::span<const std::uint8_t> data);
std::string Md5Hex(std::string_view text);
std::string Sha1Hex(std::string_view text);
// Two lower-case digits per byte, high half first.
std::string ToHex(std::span<const std::uint8_t> bytes);

std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> Base64Decode(std::string_view text);

std::vector<std::uint8_t> SecureRandomBytes(std::size_t count);

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace platform::crypto
