/*
 * Builds a request URL with a query: Build joins the name and value pairs in order and passes each
 * value through Encode, while path and names go in unescaped.
 */
#include "server/requests/PlayerRequest.h"

namespace RequestQuery {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

}  // namespace

std::string Encode(const Wire::Text& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  if (!value) return out;
  out.reserve(value->size());
  for (const char ch : *value) {
    // Without this cast a byte from 0x80 up could be negative and index outside kHex; 0xE9 gives
    // indexes 14 and 9, so "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string Build(std::string_view path, std::initializer_list<Parameter> parameters) {
  std::string url(path);
  char separator = '?';
  for (const Parameter& parameter : parameters) {
    url += separator;
    url += parameter.name;
    url += '=';
    url += Encode(parameter.value);
    separator = '&';
  }
  return url;
}

}  // namespace RequestQuery
