#pragma once
// Small text helpers that every layer shares, the platform's own header parsing included.

#include <string>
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

// Rich-text labels read "<color=#...>" and "<size=N>" tags. Escape makes a text show as typed in such a
// label: each '<' is followed by a zero-width space, which the text layout never draws, so no tag starts
// inside the text, and none does either when the escaped text is cut at any character.
struct RichText {
  static constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";

  static std::string Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
      escaped += c;
      if (c == '<') escaped += kZeroWidthSpace;
    }
    return escaped;
  }
};

// A text that a player chose — a player's, city's or army's name, a chat line, a chat's title — on its way
// into a label, alone or inside a server text. Every such text takes this one road: it comes out escaped, so
// it shows as typed whether the label reads markup or not, while the server text around it (a translation)
// keeps its own. Only what is shown goes this way; requests, logs and comparisons keep the typed text.
inline std::string PlayerText(std::string_view typed) { return RichText::Escape(typed); }

}  // namespace platform
