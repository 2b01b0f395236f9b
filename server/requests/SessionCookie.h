#pragma once
// The session cookie on the wire: requests carry "Cookie: JSESSIONID=<id>"; answers name the id in a
// "Set-Cookie" header.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace SessionCookie {

inline constexpr std::string_view kName = "JSESSIONID";

// The value of the "Cookie" request header.
std::string CookieHeader(std::string_view sessionId);

// The id named by one "Set-Cookie" value: split at every ";", each piece split at every "=", and the first
// piece of exactly two parts whose trimmed name is exactly "JSESSIONID" gives its trimmed value. A piece
// with more than one "=" is skipped, so an id holding "=" is not taken. None when no piece names it.
std::optional<std::string> FromSetCookie(std::string_view setCookie);
// The same over several "Set-Cookie" values, tried in order: the first that names the id gives it.
std::optional<std::string> FromSetCookies(std::span<const std::string> setCookies);

}  // namespace SessionCookie
