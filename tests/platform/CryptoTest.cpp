// The OpenSSL wrappers against published answers: digests, the AES-128-CBC vector of NIST SP 800-38A with
// both paddings, Base64 of RFC 4648, and the secure generator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"

namespace crypto = platform::crypto;

namespace {

// Reads two digits at a time, so "2b7e" gives 43 and 126. An odd last digit is dropped and an
// empty text gives no bytes; a pair that starts with no hex digit makes stoi throw.
std::vector<std::uint8_t> Hex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

const std::vector<std::uint8_t> kKey = Hex("2b7e151628aed2a6abf7158809cf4f3c");
const std::vector<std::uint8_t> kIv = Hex("000102030405060708090a0b0c0d0e0f");
const std::vector<std::uint8_t> kBlock = Hex("6bc1bee22e409f96e93d7e117393172a");
constexpr std::string_view kCipherBlock = "7649abac8119b246cee98e9b12e9197d";

TEST(Crypto, DigestsMatchPublishedValues) {
  struct Case {
    std::string_view text, md5, sha1;
  };
  for (const Case& c : {Case{"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
                        Case{"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"}}) {
    EXPECT_EQ(crypto::Md5Hex(c.text), c.md5) << c.text;
    EXPECT_EQ(crypto::Sha1Hex(c.text), c.sha1) << c.text;
  }
}

TEST(Crypto, AesCbcMatchesTheStandardVectorAndRoundTrips) {
  // A whole block takes no zero padding; PKCS#7 always adds a block.
  auto zero = crypto::AesCbcEncrypt(kBlock, kKey, kIv, crypto::AesPadding::Zero);
  EXPECT_EQ(crypto::ToHex(zero), kCipherBlock);
  auto pkcs7 = crypto::AesCbcEncrypt(kBlock, kKey, kIv, crypto::AesPadding::Pkcs7);
  // The 16 bytes already fill a block, so the padding is a second block of its own: 32 in all. In
  // CBC a block depends on those before it and not on those after, so the first 16 bytes match the
  // zero-padded result.
  ASSERT_EQ(pkcs7.size(), 32u);
  EXPECT_EQ(crypto::ToHex(std::span(pkcs7).first(16)), kCipherBlock);
  EXPECT_EQ(crypto::AesCbcDecrypt(pkcs7, kKey, kIv, crypto::AesPadding::Pkcs7), kBlock);

  // 17 bytes: zero padding fills up to two blocks, and deciphering keeps the zeros.
  std::vector<std::uint8_t> plain(17, 0x41);
  auto cipher = crypto::AesCbcEncrypt(plain, kKey, kIv, crypto::AesPadding::Zero);
  ASSERT_EQ(cipher.size(), 32u);
  auto back = crypto::AesCbcDecrypt(cipher, kKey, kIv, crypto::AesPadding::Zero);
  // The expected text grows from 17 to 32 bytes, because zeros added as padding cannot be told
  // from zeros of the message.
  plain.resize(32, 0);
  EXPECT_EQ(back, plain);
}

TEST(Crypto, AesRefusesBadShapes) {
  // 15 bytes are one short of both the key and the initial vector, so the same array serves for
  // both refusals.
  std::vector<std::uint8_t> shortKey(15);
  EXPECT_THROW(crypto::AesCbcEncrypt(kBlock, shortKey, kIv, crypto::AesPadding::Zero), crypto::CryptoError);
  EXPECT_THROW(crypto::AesCbcEncrypt(kBlock, kKey, shortKey, crypto::AesPadding::Pkcs7), crypto::CryptoError);
  std::vector<std::uint8_t> partial(17);
  EXPECT_THROW(crypto::AesCbcDecrypt(partial, kKey, kIv, crypto::AesPadding::Zero), crypto::CryptoError);
  // A whole block that does not end in valid PKCS#7 padding.
  auto zero = crypto::AesCbcEncrypt(std::vector<std::uint8_t>(16, 0), kKey, kIv, crypto::AesPadding::Zero);
  // The last byte deciphers to 0, while PKCS#7 ends in a count from 1 to 16.
  EXPECT_THROW(crypto::AesCbcDecrypt(zero, kKey, kIv, crypto::AesPadding::Pkcs7), crypto::CryptoError);
}

TEST(Crypto, Base64FollowsTheStandardAndRejectsMalformedText) {
  struct Case {
    std::string_view plain, encoded;
  };
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(crypto::Base64Encode(crypto::AsBytes(c.plain)), c.encoded);
    auto decoded = crypto::Base64Decode(c.encoded);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.plain);
  }
  // A group of three characters, a character outside the alphabet, and a line break after a valid
  // group: the decoder must not skip white space.
  for (std::string_view bad : {"Zg=", "Z!==", "Zm9v\n"}) {
    EXPECT_THROW(crypto::Base64Decode(bad), crypto::CryptoError) << bad;
  }
}

TEST(Crypto, SecureRandomGivesFreshBytes) {
  auto a = crypto::SecureRandomBytes(32);
  auto b = crypto::SecureRandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  // Two draws of 256 random bits have no practical chance of being equal.
  EXPECT_NE(a, b);
  EXPECT_TRUE(crypto::SecureRandomBytes(0).empty());
}

}  // namespace
