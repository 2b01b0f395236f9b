/*
 * Turns server values into texts and format arguments, and finds the label a field writes to.
 * ArgumentsOf takes the values out of an object or array and sends each through ArgumentText,
 * which in turn relies on UlongOf and GeneralNumber for some of the numbers. FillTranslation then
 * takes such arguments together with a format that Translate has looked up. The functions keep no
 * state of their own; LabelOf stores its result in variables the caller owns.
 */
#include "presentation/gui/fields/FieldValues.h"

#include <charconv>

#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Format.h"

namespace gui_fields {

uint64_t UlongOf(const Engine::ITovValue& value) {
  const std::string text = value.toJson();
  uint64_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be digits that fit 64 bits: "12.5" stops at the dot and "-1" fails at
  // once, so both give 0.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return number;
}

std::string GeneralNumber(double number) {
  return Engine::FormatValue(number, "R");
}

std::string ArgumentText(const Engine::ITovValuePtr& value) {
  if (!value) return {};
  switch (value->Type()) {
    case Engine::TovValueType::String:
      return value->Str().value_or("");
    case Engine::TovValueType::Number:
      return GeneralNumber(value->Number());
    case Engine::TovValueType::Ulong:
      return AppService::GetCurrencyString(UlongOf(*value));
    case Engine::TovValueType::Long:
      return AppService::GetCurrencyString(value->LongValue());
    case Engine::TovValueType::Boolean:
      return value->Boolean() ? "True" : "False";
    case Engine::TovValueType::Null:
      return {};
    case Engine::TovValueType::Object:
    case Engine::TovValueType::Array:
      return value->toJson();
  }
  return {};
}

std::vector<std::string> ArgumentsOf(const Engine::ITovValuePtr& value) {
  // value is dereferenced unchecked, so a caller must rule out a missing value first. Null items
  // inside an array are fine, as ArgumentText gives them the empty text.
  switch (value->Type()) {
    case Engine::TovValueType::Object: {
      Engine::ITovObjectPtr object = value->Obj();
      Engine::ITovArrayPtr values = object ? object->GetArray("values") : nullptr;
      if (!values) return {std::string()};
      std::vector<std::string> out;
      for (const Engine::ITovValuePtr& item : *values) out.push_back(ArgumentText(item));
      return out;
    }
    case Engine::TovValueType::Array: {
      std::vector<std::string> out;
      if (Engine::ITovArrayPtr items = value->Array()) {
        for (const Engine::ITovValuePtr& item : *items) out.push_back(ArgumentText(item));
      }
      return out;
    }
    default:
      return {ArgumentText(value)};
  }
}

std::string Translate(const std::string& key) {
  return The::localization().Get(key);
}

std::string FillTranslation(const std::string& format, const std::vector<std::string>& arguments) {
  std::vector<Engine::Variant> values(arguments.begin(), arguments.end());
  return Engine::FormatArgs(format, values);
}

platform::Text* LabelOf(platform::Ref<platform::Text>& label, bool& lookedUp, const platform::Component& owner) {
  if (!lookedUp && label.get() == nullptr) {
    label = owner.GetComponent<platform::Text>();
    // Set even when nothing was found, so an object without a label is searched once, not on each
    // value.
    lookedUp = true;
  }
  return label.get();
}

}  // namespace gui_fields
