#pragma once
// How secrets (session ids, login ids, push tokens) appear in logs and on screen: never whole. A secret
// shows its first four characters followed by "…"; one of eight characters or fewer shows only "…", since
// its first four would give most of it away.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::SecretText {

inline constexpr std::size_t kShownCharacters = 4;
inline constexpr std::string_view kEllipsis = "\u2026";

// Characters are code points: the cut never splits a UTF-8 sequence.
std::string Mask(std::string_view secret);
// An absent secret masks like an empty one.
std::string Mask(const std::optional<std::string>& secret);

}  // namespace Engine::SecretText
