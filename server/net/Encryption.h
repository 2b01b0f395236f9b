#pragma once
// The cipher and digest helpers of the transport and of the protected settings.
//
// Request bodies: AES-128-CBC with zero padding under keyAes / ivAes, which come from the transport
// settings (the server shares them). The local protection of stored settings uses a key and vector derived
// on the device from its identifier: nothing of it is built in, and it never leaves the device.
//
// Init runs on first use (the first request's signature, or the first protected setting); tests may run
// it again after changing the settings or the device identity. Main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/utils/Utils.h"

namespace Engine {

// An input of the wrong shape ("Encrypted length is not divided to 16 (17)").
class EncryptionFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Encryption {
 public:
  Encryption() = delete;

  static std::vector<std::uint8_t> keyAes;
  static std::vector<std::uint8_t> ivAes;
  // The vector of the local protection.
  static std::vector<std::uint8_t> iv;
  // The device-bound key of the local protection; a fresh copy per call, which the caller clears.
  static std::function<std::vector<std::uint8_t>()> EncryptionKey;
  // SHA-1 of the device identifier.
  static std::vector<std::uint8_t> DeviceIdHash;

  // Fills the five fields from the transport settings and the device identifier.
  static void Init();
  static void EnsureInit();

  // With keyAes / ivAes. ArgumentError naming "plainText" for an empty text, naming "Key" for an empty
  // key or vector.
  static std::vector<std::uint8_t> EncryptStringToBytesAES(std::string_view plainText);
  static std::vector<std::uint8_t> EncryptStringToBytesAES(std::string_view plainText,
                                                           const std::vector<std::uint8_t>& key,
                                                           const std::vector<std::uint8_t>& vector);
  // None for an empty input; EncryptionFormatError when the length is no multiple of 16; ArgumentError
  // naming "Key" for an empty key or vector. A failure while deciphering is logged and gives none. Every
  // NUL at the end of the text is removed.
  static std::optional<std::string> DecryptStringFromBytesAES(const std::vector<std::uint8_t>& cipherText);
  static std::optional<std::string> DecryptStringFromBytesAES(const std::vector<std::uint8_t>& cipherText,
                                                              const std::vector<std::uint8_t>& key,
                                                              const std::vector<std::uint8_t>& vector);

  // Digests of the UTF-8 bytes.
  static std::vector<std::uint8_t> Md5(std::string_view plain);
  static std::vector<std::uint8_t> SHA1(std::string_view strToEncrypt);

  // Base64 of the text (UTF-8 with a byte-order mark) enciphered with the device-bound key (AES-128-CBC,
  // PKCS#7). The key bytes are cleared after use.
  static std::string EncryptLocal(std::string_view plain);
  // Strips one pair of surrounding double quotes and Base64-decodes the rest; deciphers it when it is not
  // readable as it stands. Gives the text when it is empty or, longer than 8 bytes, begins with "/*json*/";
  // none otherwise (also for what another device wrote). Malformed Base64 raises FormatError.
  static std::optional<std::string> DecryptLocalAuto(std::string_view encrypted);

  // Tests: forgets Init, so the next use derives everything again.
  static void ResetForTesting();
};

}  // namespace Engine
