/*
 * Shortens a secret for display by decoding it character by character while remembering the byte
 * offset where the visible part ends.
 */
#include "foundation/utils/SecretText.h"

#include "foundation/utils/Utf16.h"

namespace Engine::SecretText {

std::string Mask(std::string_view secret) {
  std::size_t pos = 0;
  std::size_t shownEnd = 0;
  std::size_t characters = 0;
  while (pos < secret.size()) {
    Utf16::DecodeUtf8(secret, pos);
    if (++characters == kShownCharacters) shownEnd = pos;
    // The ninth character settles the result, so the rest is not decoded.
    if (characters > 2 * kShownCharacters) {
      return std::string(secret.substr(0, shownEnd)) + std::string(kEllipsis);
    }
  }
  return std::string(kEllipsis);
}

std::string Mask(const std::optional<std::string>& secret) {
  return Mask(secret ? std::string_view(*secret) : std::string_view());
}

}  // namespace Engine::SecretText
