/*
 * Enciphers request text with the key and vector of the transport settings, and stored settings
 * with a key derived from the device identifier; it also offers plain digests. Init fills the
 * shared static fields, and the methods that read them call EnsureInit first. The overloads that
 * take a key and vector, and the digests, work without Init. Requests are padded with zeros and
 * local data with PKCS#7, so the two forms are not interchangeable.
 */
#include "server/net/Encryption.h"

#include <algorithm>
#include <exception>

#include "foundation/core/Logger.h"
#include "platform/crypto/Crypto.h"
#include "server/net/TransportSettings.h"
#include "foundation/core/DeviceUniqueIdentifier.h"

namespace Engine {

namespace {

// Set as the last step of Init, so an Init that throws halfway runs again on the next use.
bool g_initialised = false;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Derivation labels keep the local key, the local vector and the published hash of the device id apart.
std::vector<std::uint8_t> Derive(std::string_view label, const std::string& deviceId) {
  // SHA-1 gives 20 bytes. The first 16 are kept, which is the size of an AES-128 key and also of
  // an AES block, so the same function serves the key and the vector.
  auto digest = platform::crypto::Sha1(platform::crypto::AsBytes(std::string(label) + deviceId));
  return std::vector<std::uint8_t>(digest.begin(), digest.begin() + 16);
}

// Overwrites before clear(), because clear() only resets the size and leaves the bytes in the
// buffer.
void Clear(std::vector<std::uint8_t>& key) {
  // volatile: the compiler must not drop the stores to memory about to be freed.
  volatile std::uint8_t* bytes = key.data();
  for (std::size_t i = 0; i < key.size(); ++i) bytes[i] = 0;
  key.clear();
}

}  // namespace

std::vector<std::uint8_t> Encryption::keyAes;
std::vector<std::uint8_t> Encryption::ivAes;
std::vector<std::uint8_t> Encryption::iv;
std::function<std::vector<std::uint8_t>()> Encryption::EncryptionKey;
std::vector<std::uint8_t> Encryption::DeviceIdHash;

void Encryption::Init() {
  const TransportSettings& settings = TransportSettings::Current();
  keyAes = settings.requestAesKey;
  ivAes = settings.requestAesIv;
  const std::string deviceId = DeviceUniqueIdentifier::Get();
  iv = Derive("local-protection-vector:", deviceId);
  // Stored as a function rather than as bytes, so no static field holds the local key; it is
  // derived again for each use.
  EncryptionKey = [] { return Derive("local-protection-key:", DeviceUniqueIdentifier::Get()); };
  DeviceIdHash = SHA1(deviceId);
  g_initialised = true;
}

void Encryption::EnsureInit() {
  if (!g_initialised) Init();
}

std::vector<std::uint8_t> Encryption::EncryptStringToBytesAES(std::string_view plainText) {
  EnsureInit();
  return EncryptStringToBytesAES(plainText, keyAes, ivAes);
}

std::vector<std::uint8_t> Encryption::EncryptStringToBytesAES(std::string_view plainText,
                                                              const std::vector<std::uint8_t>& key,
                                                              const std::vector<std::uint8_t>& vector) {
  if (plainText.empty()) throw ArgumentError("plainText");
  if (key.empty() || vector.empty()) throw ArgumentError("Key");
  return platform::crypto::AesCbcEncrypt(platform::crypto::AsBytes(plainText), key, vector,
                                         platform::crypto::AesPadding::Zero);
}

std::optional<std::string> Encryption::DecryptStringFromBytesAES(const std::vector<std::uint8_t>& cipherText) {
  EnsureInit();
  return DecryptStringFromBytesAES(cipherText, keyAes, ivAes);
}

std::optional<std::string> Encryption::DecryptStringFromBytesAES(const std::vector<std::uint8_t>& cipherText,
                                                                 const std::vector<std::uint8_t>& key,
                                                                 const std::vector<std::uint8_t>& vector) {
  if (cipherText.empty()) return std::nullopt;
  // Empty input is answered above, since a length of 0 would pass this test. 17 bytes throw, 32 go
  // on. The throw stands outside the try block, so it reaches the caller instead of being logged
  // and turned into none.
  if (cipherText.size() % 16 != 0) {
    throw EncryptionFormatError("Encrypted length is not divided to 16 (" + std::to_string(cipherText.size()) +
                                ")");
  }
  if (key.empty() || vector.empty()) throw ArgumentError("Key");
  try {
    auto plain =
        platform::crypto::AesCbcDecrypt(cipherText, key, vector, platform::crypto::AesPadding::Zero);
    // Zero padding stores no count, so the filler is recognised only by its value: "abc" is
    // enciphered as 3 letters and 13 NULs, and the trimming leaves "abc".
    std::string text(plain.begin(), plain.end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  } catch (const std::exception& failure) {
    Logger::LogError(std::string("Encryption.DecryptStringFromBytesAES: ") + failure.what());
    return std::nullopt;
  }
}

std::vector<std::uint8_t> Encryption::Md5(std::string_view plain) {
  auto digest = platform::crypto::Md5(platform::crypto::AsBytes(plain));
  return {digest.begin(), digest.end()};
}

std::vector<std::uint8_t> Encryption::SHA1(std::string_view strToEncrypt) {
  auto digest = platform::crypto::Sha1(platform::crypto::AsBytes(strToEncrypt));
  return {digest.begin(), digest.end()};
}

std::string Encryption::EncryptLocal(std::string_view plain) {
  EnsureInit();
  std::vector<std::uint8_t> key = EncryptionKey();
  std::string text(kByteOrderMark);
  text += plain;
  std::vector<std::uint8_t> cipher;
  // Caught only to wipe the key on the failing path too; the failure itself goes on to the caller.
  try {
    cipher = platform::crypto::AesCbcEncrypt(platform::crypto::AsBytes(text), key, iv,
                                             platform::crypto::AesPadding::Pkcs7);
  } catch (...) {
    Clear(key);
    throw;
  }
  Clear(key);
  return platform::crypto::Base64Encode(cipher);
}

std::optional<std::string> Encryption::DecryptLocalAuto(std::string_view encrypted) {
  // The size test keeps a lone quote from counting as both ends of a pair.
  if (encrypted.size() >= 2 && encrypted.front() == '"' && encrypted.back() == '"') {
    encrypted = encrypted.substr(1, encrypted.size() - 2);
  }
  const std::vector<std::uint8_t> bytes = Utils::FromBase64String(encrypted);
  auto readable = [](const std::string& text) {
    return text.empty() || (text.size() > 8 && text.starts_with("/*json*/"));
  };
  std::string text(bytes.begin(), bytes.end());
  // Empty input also ends here, so the cipher below gets at least one byte.
  if (readable(text)) return text;
  EnsureInit();
  std::vector<std::uint8_t> key = EncryptionKey();
  std::optional<std::string> result;
  try {
    auto plain = platform::crypto::AesCbcDecrypt(bytes, key, iv, platform::crypto::AesPadding::Pkcs7);
    std::string deciphered(plain.begin(), plain.end());
    if (deciphered.starts_with(kByteOrderMark)) deciphered.erase(0, kByteOrderMark.size());
    // Checked even after deciphering succeeds, because a wrong key can by chance leave valid
    // padding. A non-empty text given to EncryptLocal without the marker therefore comes back as
    // none.
    if (readable(deciphered)) result = std::move(deciphered);
  } catch (const std::exception&) {
    // Written on another device, or not by EncryptLocal: unreadable here.
  }
  Clear(key);
  return result;
}

// EncryptionKey stays empty until the next Init, so a direct call to it needs EnsureInit first.
void Encryption::ResetForTesting() {
  g_initialised = false;
  keyAes.clear();
  ivAes.clear();
  iv.clear();
  EncryptionKey = nullptr;
  DeviceIdHash.clear();
}

}  // namespace Engine
