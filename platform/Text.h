#pragma once
// Small text helpers that every layer shares, the platform's own header parsing included.

#include <string_view>

namespace platform {

// The text without the blanks around it: space, tab, line feed, vertical tab, form feed, carriage return.
// Other characters, non-ASCII spaces included, stay.
constexpr std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

}  // namespace platform
