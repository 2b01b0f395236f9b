#pragma once
// STAND-IN for the encryption service's local protection, until the request-encoding issue brings the real
// service (it replaces this file). EncryptLocal does NOT encipher here: it only Base64-encodes the UTF-8
// text. DecryptLocalAuto behaves as the real one does (it never deciphers either). The only callers are the
// protected string settings, which nothing in the client uses.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/utils/Utils.h"

namespace Engine {

class Encryption {
 public:
  Encryption() = delete;

  static std::string EncryptLocal(std::string_view plain) {
    const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
    return Utils::ToBase64String(bytes);
  }

  // Strips one pair of surrounding double quotes and Base64-decodes the rest; gives the bytes as text when
  // they are empty or, longer than 8 bytes, begin with "/*json*/"; none otherwise. Malformed Base64 raises
  // the decoder's FormatError.
  static std::optional<std::string> DecryptLocalAuto(std::string_view encrypted) {
    if (encrypted.size() >= 2 && encrypted.front() == '"' && encrypted.back() == '"') {
      encrypted = encrypted.substr(1, encrypted.size() - 2);
    }
    const std::vector<std::uint8_t> bytes = Utils::FromBase64String(encrypted);
    std::string text(bytes.begin(), bytes.end());
    if (text.empty() || (text.size() > 8 && text.starts_with("/*json*/"))) return text;
    return std::nullopt;
  }
};

}  // namespace Engine
