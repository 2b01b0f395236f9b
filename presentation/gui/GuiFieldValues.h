#pragma once
// Small value readings shared by the activation and input kinds: integers in texts, the factory of the
// values a field gives back, and the validation of kinds that show one scalar (unsigned values:
// gui_fields::UlongOf).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/json/ITovValue.h"

class GuiEntity;

namespace GuiValues {

// A value where a text is expected, read alike in both wire forms: a text as it is, an integer in decimal
// digits, a Number in its shortest round-trip form, "True" or "False"; none for no value, Null, objects
// and arrays. (The JSON form has no text for a number, the binary form the digits of an integer only.)
std::optional<std::string> TextOf(const Engine::ITovValuePtr& value);
// TextOf the object's value under the key; empty when there is none.
std::string TextAt(const Engine::ITovObjectPtr& object, std::string_view key);
// A decimal integer with optional sign and surrounding blanks; none for anything else.
std::optional<std::int64_t> ParseInteger(std::string_view text);
// The sign of a - b without overflow.
int Sign(std::int64_t a, std::int64_t b);
int Sign(std::uint64_t a, std::int64_t b);
// The factory for a value a field gives back: that of the value it kept, else the shared one, else the
// JSON form's (before any answer was decoded).
Engine::ITovFactoryPtr FactoryFor(const Engine::ITovValuePtr& kept);
// "no JSON key" for a missing value, "JSON targetValue type is " + the kind for an object or array: 1
// problem; anything else 0.
int ValidateScalar(const GuiEntity& field, const Engine::ITovValuePtr& value, const std::string& prefix);

}  // namespace GuiValues
