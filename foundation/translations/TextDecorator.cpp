/*
 * Turns a server value into a list of display texts and picks the first text of such a list.
 * ValueToStrings switches on the value's type: a single value yields one text, while arrays yield
 * one per item through TextOf, which reads only the item's own string and does not descend into
 * nested lists.
 */
#include "foundation/translations/TextDecorator.h"

#include <charconv>
#include <cstdint>

#include "foundation/core/CurrencyText.h"
#include "foundation/utils/Format.h"

namespace {

std::string TextOf(const Engine::ITovValuePtr& item) {
  if (!item) return std::string();
  return item->Str().value_or(std::string());
}

}  // namespace

std::optional<TextDecorator::Texts> TextDecorator::ValueToStrings(const Engine::ITovValuePtr& value) {
  using Engine::TovValueType;
  if (!value) return std::nullopt;
  switch (value->Type()) {
    case TovValueType::String:
      return Texts{TextOf(value)};
    case TovValueType::Number:
      return Texts{Engine::FormatValue(Engine::Variant(value->Number()))};
    case TovValueType::Ulong: {
      // The full unsigned range: read from the value's own JSON text, not through the signed getter.
      const std::string text = value->toJson();
      // Stays zero when the text does not start with a number that fits 64 bits, since from_chars
      // then leaves it untouched.
      std::uint64_t number = 0;
      std::from_chars(text.data(), text.data() + text.size(), number);
      return Texts{Engine::GetCurrencyString(number)};
    }
    case TovValueType::Long:
      return Texts{Engine::GetCurrencyString(value->LongValue())};
    case TovValueType::Object: {
      auto object = value->Obj();
      auto values = object ? object->GetArray("values") : nullptr;
      // One empty text is not an empty list: GetFirstText answers "" here, but nothing for an
      // array without items.
      if (!values) return Texts{std::string()};
      Texts texts;
      for (const auto& item : *values) texts.push_back(TextOf(item));
      return texts;
    }
    case TovValueType::Array: {
      Texts texts;
      if (auto array = value->Array()) {
        for (const auto& item : *array) texts.push_back(TextOf(item));
      }
      return texts;
    }
    case TovValueType::Boolean:
      return Texts{value->Boolean() ? "True" : "False"};
    case TovValueType::Null:
      return Texts{std::string()};
  }
  return std::nullopt;
}

std::optional<std::string> TextDecorator::GetFirstText(const std::optional<Texts>& texts) {
  if (!texts || texts->empty()) return std::nullopt;
  return texts->front();
}
