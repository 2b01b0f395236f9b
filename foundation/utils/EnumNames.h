#pragma once
// Names of enumeration values, both ways: the one mechanism every enumeration that travels by name uses
// (wire enums, stored-setting keys, configuration enums).
//
// Declare the table once, at namespace scope next to the enum (after the class for a nested enum):
//
//     enum class ResourceKind { NONE = 0, IRON = 2, STONE = 3 };
//     ENUM_NAMES(ResourceKind, NONE, IRON, STONE)
//
// The macro stringifies the member names, so the names are exactly the C++ identifiers, in the order
// given (that order is the "declared order" of GetRandomEnum and friends). Where a name cannot be a C++
// identifier, or a platform header defines a macro of that name, write the table function by hand:
//
//     constexpr auto EngineEnumEntries(Kind) {
//       return std::to_array<Engine::EnumEntry<Kind>>({{Kind::Eof, "EOF"}, {Kind::Ok, "OK"}});
//     }
//
// Lookups are exact and case-sensitive. They keep no state, so any thread may use them.

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

template <typename E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// An enumeration with a names table, found by argument-dependent lookup of EngineEnumEntries(E).
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { EngineEnumEntries(e) };
};

namespace enum_detail {
template <NamedEnum E>
inline constexpr auto kTable = EngineEnumEntries(E{});
}  // namespace enum_detail

// Every declared member, in declared order.
template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> EnumEntries() {
  return enum_detail::kTable<E>;
}

// The member named exactly `name`, or nothing. Numbers written as text are not names.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : EnumEntries<E>()) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

// The declared name of a value, or nothing for a value no member declares.
template <NamedEnum E>
constexpr std::optional<std::string_view> EnumName(E value) {
  for (const auto& entry : EnumEntries<E>()) {
    if (entry.value == value) return entry.name;
  }
  return std::nullopt;
}

template <NamedEnum E>
constexpr bool IsDeclared(E value) {
  return EnumName(value).has_value();
}

// The text form of a value: its name, or its number in decimal when no member declares it.
template <NamedEnum E>
std::string EnumToString(E value) {
  if (auto name = EnumName(value)) return std::string(*name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The parse that wire texts go through: a member name (exact), or a decimal number with an optional sign
// that fits the underlying type (taken as the value itself, declared or not). On failure gives false and
// the reason in `error`, worded like the texts the server side logs.
template <NamedEnum E>
bool EnumTryParse(std::string_view text, E& out, std::string& error) {
  if (auto byName = EnumFromName<E>(text)) {
    out = *byName;
    return true;
  }
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (!digits.empty() && (digits.front() == '-' || (digits.front() >= '0' && digits.front() <= '9'))) {
    std::underlying_type_t<E> number{};
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec == std::errc::result_out_of_range) {
      error = "Value was either too large or too small for the enumeration's underlying type: '" +
              std::string(text) + "'.";
      return false;
    }
    if (ec == std::errc() && end == digits.data() + digits.size()) {
      out = static_cast<E>(number);
      return true;
    }
  }
  error = "Requested value '" + std::string(text) + "' was not found.";
  return false;
}

}  // namespace Engine

// A FOR_EACH over any number of arguments (up to 256), built on C++20 __VA_OPT__.
#define ENGINE_ENUM_PARENS ()
#define ENGINE_ENUM_EXPAND(...) ENGINE_ENUM_EXPAND4(ENGINE_ENUM_EXPAND4(ENGINE_ENUM_EXPAND4(ENGINE_ENUM_EXPAND4(__VA_ARGS__))))
#define ENGINE_ENUM_EXPAND4(...) ENGINE_ENUM_EXPAND3(ENGINE_ENUM_EXPAND3(ENGINE_ENUM_EXPAND3(ENGINE_ENUM_EXPAND3(__VA_ARGS__))))
#define ENGINE_ENUM_EXPAND3(...) ENGINE_ENUM_EXPAND2(ENGINE_ENUM_EXPAND2(ENGINE_ENUM_EXPAND2(ENGINE_ENUM_EXPAND2(__VA_ARGS__))))
#define ENGINE_ENUM_EXPAND2(...) ENGINE_ENUM_EXPAND1(ENGINE_ENUM_EXPAND1(ENGINE_ENUM_EXPAND1(ENGINE_ENUM_EXPAND1(__VA_ARGS__))))
#define ENGINE_ENUM_EXPAND1(...) __VA_ARGS__
#define ENGINE_ENUM_FOR_EACH(macro, type, ...) \
  __VA_OPT__(ENGINE_ENUM_EXPAND(ENGINE_ENUM_FOR_EACH_HELPER(macro, type, __VA_ARGS__)))
#define ENGINE_ENUM_FOR_EACH_HELPER(macro, type, first, ...) \
  macro(type, first) __VA_OPT__(ENGINE_ENUM_FOR_EACH_AGAIN ENGINE_ENUM_PARENS(macro, type, __VA_ARGS__))
#define ENGINE_ENUM_FOR_EACH_AGAIN() ENGINE_ENUM_FOR_EACH_HELPER
#define ENGINE_ENUM_ENTRY(type, member) ::Engine::EnumEntry<type>{type::member, #member},

// Declares the names table of enumeration `type`: ENUM_NAMES(Kind, A, B, C).
#define ENUM_NAMES(type, ...)                                                          \
  [[maybe_unused]] constexpr auto EngineEnumEntries(type) {                            \
    return std::array{ENGINE_ENUM_FOR_EACH(ENGINE_ENUM_ENTRY, type, __VA_ARGS__)};     \
  }
