#include "foundation/utils/Utf16.h"
#include "foundation/utils/Utils.h"

namespace Engine {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr const char* kBadBase64 =
    "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
    "characters, or an illegal character among the padding characters.";

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Returns -1 for a character that is no hex digit, which the caller must test before using the
// value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendEscape(std::string& out, char16_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(unit >> shift) & 0xF];
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Utils::EncodeNonAsciiCharacters(std::string_view text) {
  // Pure ASCII text needs no escapes and is returned unchanged.
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t pos = 0; pos < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++pos;
      continue;
    }
    // This call has to move pos past the sequence it reads, as nothing else on this path advances
    // the loop.
    const char32_t c = Utf16::DecodeUtf8(text, pos);
    if (c > 0xFFFF) {
      // Splits the 20 bits above 0x10000 into two halves of ten. U+1F600 leaves 0xF600, giving
      // 0xD83D and 0xDE00.
      const char32_t v = c - 0x10000;
      AppendEscape(out, static_cast<char16_t>(0xD800 + (v >> 10)));
      AppendEscape(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      AppendEscape(out, static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string Utils::DecodeEncodedNonAsciiCharacters(std::string_view text) {
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  Utf16::Utf8Builder builder(out);
  size_t i = 0;
  while (i < text.size()) {
    const bool escape = text[i] == '\\' && i + 6 <= text.size() && text[i + 1] == 'u' && IsAsciiAlnum(text[i + 2]) &&
                        IsAsciiAlnum(text[i + 3]) && IsAsciiAlnum(text[i + 4]) && IsAsciiAlnum(text[i + 5]);
    if (!escape) {
      builder.Flush();  // a high surrogate not followed by its low escape stands alone
      out += text[i++];
      continue;
    }
    int unit = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
      const int digit = HexDigit(text[k]);
      if (digit < 0) {
        throw FormatError("The input string '" + std::string(text.substr(i + 2, 4)) +
                          "' was not in a correct format.");
      }
      unit = unit * 16 + digit;
    }
    builder.AppendUnit(static_cast<char16_t>(unit));
    i += 6;
  }
  // Writes out a high surrogate still pending when the text ends with its escape.
  builder.Flush();
  return out;
}

std::string Utils::ByteArrayToHexString(std::span<const uint8_t> bytes) {
  std::string out(bytes.size() * 2, '0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = kHexDigits[bytes[i] >> 4];
    out[2 * i + 1] = kHexDigits[bytes[i] & 0xF];
  }
  return out;
}

// Subtracts the offset of the character's range: '7' is 55 - 48 = 7, 'A' is 65 - 55 = 10 and 'a'
// is 97 - 87 = 10. Nothing is validated, so other characters give values outside 0 to 15.
int32_t Utils::GetHexVal(char16_t hex) {
  const int32_t value = hex;
  return value - (value < 58 ? 48 : (value < 97 ? 55 : 87));
}

std::vector<uint8_t> Utils::HexToByteArray(std::string_view hex) {
  // Length and pairing count UTF-16 units, not UTF-8 bytes; for ASCII the two agree, so plain
  // widening is enough.
  const std::u16string units = IsAscii(hex) ? std::u16string(hex.begin(), hex.end()) : Utf16::FromUtf8(hex);
  if (units.size() % 2 != 0) throw ArgumentError("The binary key cannot have an odd number of digits");
  std::vector<uint8_t> bytes(units.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Lenient by design: characters that are no hex digits still give a byte (the low 8 bits).
    bytes[i] = static_cast<uint8_t>(GetHexVal(units[2 * i]) * 16 + GetHexVal(units[2 * i + 1]));
  }
  return bytes;
}

std::string Utils::ToBase64String(std::span<const uint8_t> bytes) {
  std::string out;
  // Each started group of three bytes takes four characters, so 4 bytes reserve 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Packs three bytes into 24 bits and cuts them into four groups of six: "Man" is 0x4D616E and
    // gives "TWFu".
    const uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kBase64[n >> 18];
    out += kBase64[(n >> 12) & 63];
    out += kBase64[(n >> 6) & 63];
    out += kBase64[n & 63];
  }
  // One byte left over fills two characters and two bytes fill three; '=' makes up the group of
  // four, so "M" becomes "TQ==".
  if (i + 1 == bytes.size()) {
    const uint32_t n = bytes[i] << 16;
    out += kBase64[n >> 18];
    out += kBase64[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += kBase64[n >> 18];
    out += kBase64[(n >> 12) & 63];
    out += kBase64[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

std::vector<uint8_t> Utils::FromBase64String(std::string_view text) {
  // White space is skipped, so wrapped Base64 text decodes.
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
  }
  // Empty or all-white input passes this test and yields no bytes.
  if (clean.size() % 4 != 0) throw FormatError(kBadBase64);
  // Counting goes up to three so that excess padding can be told from the permitted two. An '='
  // further forward fails later as a character without a value.
  size_t padding = 0;
  while (padding < clean.size() && padding < 3 && clean[clean.size() - 1 - padding] == '=') ++padding;
  if (padding > 2) throw FormatError(kBadBase64);
  std::vector<uint8_t> bytes;
  bytes.reserve(clean.size() / 4 * 3);
  const size_t end = clean.size() - padding;
  uint32_t accumulator = 0;
  int bits = 0;
  for (size_t i = 0; i < end; ++i) {
    const int value = Base64Value(clean[i]);
    if (value < 0) throw FormatError(kBadBase64);
    // Gathers six bits per character and emits a byte once eight are present. For "TQ==" the
    // values 19 and 16 make 1232 in 12 bits; shifting out 4 gives 77, and the leftover bits are
    // dropped.
    accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>(accumulator >> bits));
      accumulator &= (1u << bits) - 1;
    }
  }
  return bytes;
}

std::vector<uint8_t> Utils::UTF8GetBytes(std::string_view text) {
  // The bytes come from the sanitized copy, not directly from the input.
  const std::string valid = Utf16::Sanitize(text);
  return std::vector<uint8_t>(valid.begin(), valid.end());
}

std::vector<uint8_t> Utils::UTF8GetBytes(std::u16string_view characters) {
  const std::string text = Utf16::ToUtf8(characters);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string Utils::GetString(std::span<const uint8_t> bytes) {
  return Utf16::Sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace Engine
