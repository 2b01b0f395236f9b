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
