/*
 * Reads loosely typed values as text or whole numbers, compares integers, chooses a factory and
 * checks that a field was given a single value. The functions keep no state of their own. A value
 * that cannot be read comes back as an empty optional, and only ValidateScalar reports a problem
 * through the field.
 */
#include "presentation/gui/GuiFieldValues.h"

#include <charconv>

#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "platform/Text.h"
#include "presentation/gui/GuiEntity.h"
#include "presentation/gui/fields/FieldValues.h"

namespace GuiValues {

std::optional<std::string> TextOf(const Engine::ITovValuePtr& value) {
  if (!value) return std::nullopt;
  switch (value->Type()) {
    case Engine::TovValueType::String:
      return value->Str();
    case Engine::TovValueType::Long:
      return std::to_string(value->LongValue());
    case Engine::TovValueType::Ulong:
      return std::to_string(gui_fields::UlongOf(*value));
    case Engine::TovValueType::Number:
      return gui_fields::GeneralNumber(value->Number());
    case Engine::TovValueType::Boolean:
      return std::string(value->Boolean() ? "True" : "False");
    case Engine::TovValueType::Object:
    case Engine::TovValueType::Array:
    case Engine::TovValueType::Null:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string TextAt(const Engine::ITovObjectPtr& object, std::string_view key) {
  // A missing object and a value without a text both end as "", so a caller cannot tell them from
  // an empty text.
  return object ? TextOf(object->Get(key)).value_or(std::string()) : std::string();
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  std::string_view digits = platform::Trim(text);
  // from_chars takes a leading minus but no plus, so "+7" has to become "7" first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::int64_t result = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
  // "12a" leaves a rest and 9223372036854775808 is out of range; both give none.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return result;
}

int Sign(std::int64_t a, std::int64_t b) {
  return a > b ? 1 : (a < b ? -1 : 0);
}

int Sign(std::uint64_t a, std::int64_t b) {
  // Settled first, since the cast would turn -1 into 18446744073709551615, which would then rank
  // as the larger side.
  if (b < 0) return 1;
  const auto unsignedB = static_cast<std::uint64_t>(b);
  return a > unsignedB ? 1 : (a < unsignedB ? -1 : 0);
}

Engine::ITovFactoryPtr FactoryFor(const Engine::ITovValuePtr& kept) {
  if (kept) {
    // A kept value without a factory falls through to the shared one.
    if (Engine::ITovFactoryPtr own = kept->GetFactory()) return own;
  }
  if (Engine::ITovFactoryPtr shared = The::tovFactory()) return shared;
  return std::make_shared<Engine::JsonFormFactory>();
}

int ValidateScalar(const GuiEntity& field, const Engine::ITovValuePtr& value, const std::string& prefix) {
  if (!value) {
    field.Error("no JSON key", &field, prefix);
    return 1;
  }
  const Engine::TovValueType type = value->Type();
  if (type == Engine::TovValueType::Array || type == Engine::TovValueType::Object) {
    field.Error("JSON targetValue type is " + std::string(Engine::ToString(type)), &field, prefix);
    return 1;
  }
  // Null passes as well: it is neither an array nor an object.
  return 0;
}

}  // namespace GuiValues
