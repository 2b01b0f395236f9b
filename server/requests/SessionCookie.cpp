/*
 * Writes the session cookie header and finds the id in answers, scanning views of the text and
 * copying only the matching value.
 */
#include "server/requests/SessionCookie.h"

#include "platform/Text.h"

namespace SessionCookie {

using platform::Trim;

std::string CookieHeader(std::string_view sessionId) {
  std::string header(kName);
  header += '=';
  header += sessionId;
  return header;
}

std::optional<std::string> FromSetCookie(std::string_view setCookie) {
  std::size_t start = 0;
  // A start equal to the size still gives a valid, empty piece; after the last piece start is size
  // + 1, which ends the loop.
  while (start <= setCookie.size()) {
    std::size_t end = setCookie.find(';', start);
    if (end == std::string_view::npos) end = setCookie.size();
    const std::string_view piece = setCookie.substr(start, end - start);
    const std::size_t equals = piece.find('=');
    // " JSESSIONID = abc" gives "abc", while "JSESSIONID=" gives an empty id, which is not the
    // same as none.
    if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos &&
        Trim(piece.substr(0, equals)) == kName) {
      return std::string(Trim(piece.substr(equals + 1)));
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> FromSetCookies(std::span<const std::string> setCookies) {
  for (const std::string& setCookie : setCookies) {
    if (auto id = FromSetCookie(setCookie)) return id;
  }
  return std::nullopt;
}

}  // namespace SessionCookie
