/*
 * Wraps OpenSSL's EVP calls so that callers pass byte spans, get owned buffers back and see
 * failures as CryptoError. Both AES entry points settle the padding first and then share
 * RunCipher, which checks key and vector, runs one whole init, update and final sequence, and
 * trims the result to the bytes written. The hash functions share Digest, and their hex forms pass
 * its result through ToHex. Nothing is kept between calls: a cipher context lives for one
 * RunCipher call.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace platform::crypto {

namespace {

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Has to run before EVP_CipherInit_ex, which takes bare pointers without lengths and would read
// past the end of a short key or vector.
void CheckKey(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
  if (key.size() != 16) throw CryptoError("AES-128 needs a 16-byte key, not " + std::to_string(key.size()));
  if (iv.size() != kAesBlockSize) {
    throw CryptoError("AES-CBC needs a 16-byte vector, not " + std::to_string(iv.size()));
  }
}

std::vector<std::uint8_t> RunCipher(std::span<const std::uint8_t> input, std::span<const std::uint8_t> key,
                                    std::span<const std::uint8_t> iv, bool encrypt, bool pkcs7) {
  CheckKey(key, iv);
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) throw CryptoError("AES: no cipher context");
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    throw CryptoError("AES: initialisation failed");
  }
  // With padding off, EVP_CipherFinal_ex fails unless the input was a whole number of blocks, so
  // callers that choose it must bring full blocks.
  EVP_CIPHER_CTX_set_padding(context.get(), pkcs7 ? 1 : 0);
  // One spare block is room enough for PKCS#7, which adds 1 to 16 bytes: 16 bytes in give 32 out,
  // 5 give 16.
  std::vector<std::uint8_t> output(input.size() + kAesBlockSize);
  int written = 0;
  // Empty input skips the update and leaves written at 0; enciphering it with PKCS#7 still yields
  // one block of padding from the final call.
  if (!input.empty() && EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                                         static_cast<int>(input.size())) != 1) {
    throw CryptoError("AES: cipher update failed");
  }
  int last = 0;
  if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
    throw CryptoError(encrypt ? "AES: final block failed" : "AES: bad padding or length");
  }
  output.resize(static_cast<std::size_t>(written + last));
  return output;
}

// N must be the digest's own length in bytes, 16 for MD5 and 20 for SHA-1.
template <std::size_t N>
std::array<std::uint8_t, N> Digest(const EVP_MD* type, std::span<const std::uint8_t> data) {
  std::array<std::uint8_t, N> out{};
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, type, nullptr) != 1 || length != N) {
    throw CryptoError("digest failed");
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> AesCbcEncrypt(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv, AesPadding padding) {
  if (padding == AesPadding::Pkcs7) return RunCipher(plain, key, iv, true, true);
  std::vector<std::uint8_t> padded(plain.begin(), plain.end());
  // Rounds up to a whole block: 17 becomes (17 + 15) / 16 * 16 = 32, while 16 stays 16 and 0 stays
  // 0.
  padded.resize((padded.size() + kAesBlockSize - 1) / kAesBlockSize * kAesBlockSize, 0);
  return RunCipher(padded, key, iv, true, false);
}

std::vector<std::uint8_t> AesCbcDecrypt(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv, AesPadding padding) {
  if (padding == AesPadding::Zero && cipher.size() % kAesBlockSize != 0) {
    throw CryptoError("AES: the input is not a whole number of blocks");
  }
  return RunCipher(cipher, key, iv, false, padding == AesPadding::Pkcs7);
}

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data) { return Digest<16>(EVP_md5(), data); }
std::array<std::uint8_t, 20> Sha1(std::span<const std::uint8_t> data) { return Digest<20>(EVP_sha1(), data); }
std::string Md5Hex(std::span<const std::uint8_t> data) { return ToHex(Md5(data)); }
std::string Sha1Hex(std::span<const std::uint8_t> data) { return ToHex(Sha1(data)); }
std::string Md5Hex(std::string_view text) { return Md5Hex(AsBytes(text)); }
std::string Sha1Hex(std::string_view text) { return Sha1Hex(AsBytes(text)); }

std::string ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0xF];
  }
  return out;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  // Each started group of 3 bytes gives 4 characters, so 4 bytes need 8. EVP_EncodeBlock also
  // writes a closing zero byte, which lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() % 4 != 0) throw CryptoError("Base64: the length is not a multiple of 4");
  std::vector<std::uint8_t> out(text.size() / 4 * 3);
  int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (written < 0) throw CryptoError("Base64: malformed input");
  // EVP_DecodeBlock counts the padding as zero bytes.
  std::size_t size = static_cast<std::size_t>(written);
  // Example: "TQ==" is counted as 3 bytes, and its two '=' bring that down to the 1 byte it holds.
  if (text.back() == '=') --size;
  if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> SecureRandomBytes(std::size_t count) {
  std::vector<std::uint8_t> out(count);
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
    throw CryptoError("secure random: the generator failed");
  }
  return out;
}

}  // namespace platform::crypto
