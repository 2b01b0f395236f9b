/*
 * Shows one server value as label text. Typically SetValueToFieldImpl picks a reading by the
 * value's type, passes the text through the translation table or a format where the field asks for
 * it, and writes it to the label if there is one. Many kinds look their label up on first use,
 * while the GuiFieldText family collects its labels in Awake and leaves only the strings-to-text
 * step to its subclasses. The integer and float bases convert the number and hand it to a virtual
 * setter. The Validate methods return 0 for a value they accept and 1 otherwise, without changing
 * the field.
 */
#include "presentation/gui/fields/TextFields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/core/AppService.h"
#include "foundation/utils/Format.h"
#include "foundation/utils/Utils.h"
#include "platform/Log.h"
#include "presentation/gui/fields/FieldValues.h"

using Engine::TovValueType;
using gui_fields::ArgumentsOf;
using gui_fields::ArgumentText;
using gui_fields::FillTranslation;
using gui_fields::Translate;

namespace {

bool IsInteger(const Engine::ITovValuePtr& value) {
  // A missing value counts as no integer, so callers need no null check of their own.
  return value && (value->Type() == TovValueType::Long || value->Type() == TovValueType::Ulong);
}

std::string KindName(const Engine::ITovValuePtr& value) {
  return std::string(Engine::ToString(value->Type()));
}

// _format filled with the text as {0}; on a format error the label kinds' warning and the text as it is.
std::string FormatLabelText(const std::string& format, const std::string& text) {
  if (format.empty()) return text;
  try {
    return Engine::FormatStrict(format, text);
  } catch (const Engine::FormatError&) {
    platform::Log::Warning(Engine::Format("GuiFieldLabel format '{0}' could not be applied", format));
    return text;
  }
}

}  // namespace

// ---- GuiFieldLabel ----

platform::Text* GuiFieldLabel::label() {
  return gui_fields::LabelOf(_label, labelLookedUp_, *this);
}

std::string GuiFieldLabel::ApplyFormat(const std::string& text) const {
  return FormatLabelText(_format, text);
}

void GuiFieldLabel::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value) return;
  std::string t;
  bool translatedObject = false;
  // Null and Array values leave t empty, which still goes through the format and overwrites the
  // label: with the format "Lv. {0}" it then shows "Lv. ".
  switch (value->Type()) {
    case TovValueType::String:
      t = value->Str().value_or("");
      break;
    case TovValueType::Number:
      t = AppService::GetCurrencyString(value->Number());
      break;
    case TovValueType::Ulong:
      t = AppService::GetCurrencyString(gui_fields::UlongOf(*value));
      break;
    case TovValueType::Long:
      t = AppService::GetCurrencyString(value->LongValue());
      break;
    case TovValueType::Object:
      if (!_localize) {
        t = value->toJson();
      } else {
        Engine::ITovObjectPtr object = value->Obj();
        if (!object) return;
        // Marks the text as already translated, so the shared step below does not look up the
        // finished text as a key.
        translatedObject = true;
        t = Translate(object->GetString("key"));
        if (Engine::ITovArrayPtr values = object->GetArray("values")) {
          std::vector<std::string> arguments;
          // Each item is itself a translation key here, unlike in GuiFieldTranslatableData, which
          // fills its values in unchanged.
          for (const Engine::ITovValuePtr& item : *values) arguments.push_back(Translate(ArgumentText(item)));
          t = FillTranslation(t, arguments);
        }
      }
      break;
    case TovValueType::Boolean:
      t = value->Boolean() ? "True" : "False";
      break;
    case TovValueType::Null:
    case TovValueType::Array:
      break;
  }
  // With _localize set, currency texts and "True" or "False" are looked up as keys too; an empty
  // text is not. Translation comes before the format, so the format's own words are not part of
  // the key.
  if (_localize && !translatedObject && !t.empty()) t = Translate(t);
  t = ApplyFormat(t);
  if (platform::Text* text = label()) text->text = t;
}

// ---- GuiFieldLabelInt ----

void GuiFieldLabelInt::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value) return;
  // Whole numbers show exactly; only the 32-bit range limits them.
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  int64_t number = 0;
  switch (value->Type()) {
    case TovValueType::Number: {
      const double d = value->Number();
      // std::round sends halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The clamp comes
      // before the cast because casting a double outside the int64 range is undefined, and NaN is
      // caught first because a clamp lets it through.
      number = std::isnan(d) ? 0 : static_cast<int64_t>(std::clamp(std::round(d), double(kMin), double(kMax)));
      break;
    }
    case TovValueType::Ulong: {
      const uint64_t u = gui_fields::UlongOf(*value);
      // Compared while still unsigned: 2^63 or more would turn negative in the cast and then be
      // clamped to the lowest int instead of the highest.
      number = u > static_cast<uint64_t>(kMax) ? kMax : static_cast<int64_t>(u);
      break;
    }
    default:
      number = value->LongValue();
      break;
  }
  SetText(static_cast<int>(std::clamp(number, kMin, kMax)));
}

void GuiFieldLabelInt::SetText(int n) {
  std::string shown = std::to_string(n);
  if (!_format.empty()) {
    try {
      // Gets n as an integer, not as text. If this throws, shown has not been assigned and still
      // holds the digits.
      shown = Engine::FormatStrict(_format, n);
    } catch (const Engine::FormatError&) {
      // Plain digits, as for an empty format.
    }
  }
  if (platform::Text* text = label()) text->text = shown;
}

int GuiFieldLabelInt::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  if (!value) {
    Error("no JSON key", this, prefix);
    return 1;
  }
  // Only containers are refused; a String, Boolean or Null value passes and is read through
  // LongValue.
  if (value->Type() == TovValueType::Array || value->Type() == TovValueType::Object) {
    Error("JSON targetValue type is " + KindName(value), this, prefix);
    return 1;
  }
  return 0;
}

// ---- GuiFieldLabelRoman ----

void GuiFieldLabelRoman::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!IsInteger(value)) return;
  // Held within the 32-bit range, not cut to its low bits (2^32 + 5 is out of reach, not V).
  const int32_t number =
      value->Type() == TovValueType::Ulong
          ? static_cast<int32_t>(std::min<uint64_t>(gui_fields::UlongOf(*value), std::numeric_limits<int32_t>::max()))
          : Engine::Utils::ClampToInt32(value->LongValue());
  std::string t;
  try {
    // A number that ToRoman rejects by throwing is logged, and the label keeps its earlier text.
    t = Engine::Utils::ToRoman(number);
  } catch (const std::exception& e) {
    platform::Log::Error(e.what());
    return;
  }
  if (_localize && !t.empty()) t = Translate(t);
  t = FormatLabelText(_format, t);
  if (platform::Text* text = gui_fields::LabelOf(_label, labelLookedUp_, *this)) text->text = t;
}

int GuiFieldLabelRoman::Validate(const Engine::ITovValuePtr& value, const std::string&) {
  return IsInteger(value) ? 0 : 1;
}

// ---- GuiFieldRegistrationDate ----

void GuiFieldRegistrationDate::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value) return;
  const double number = value->Number();
  // nearbyint under the default rounding mode sends exact halves to the even neighbour.
  // Out-of-range moments are held at the ends of a 64-bit count (the date itself is clamped to 1..9999).
  SetText(std::isfinite(number) ? static_cast<int64_t>(std::clamp(std::nearbyint(number), -9.0e18, 9.0e18)) : 0);
}

void GuiFieldRegistrationDate::SetText(int64_t milliseconds) {
  const Engine::DateTime::Fields date = Engine::Utils::FromUnixTimeMillis(milliseconds).ToFields();
  // Day and month are not padded: 86400000 ms, one day after the epoch, shows as "2/1/1970".
  if (platform::Text* text = label()) text->text = Engine::Format("{0}/{1}/{2}", date.day, date.month, date.year);
}

// ---- GuiLabelBuyForResource ----

void GuiLabelBuyForResource::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value || value->Type() != TovValueType::Object) return;
  Engine::ITovObjectPtr object = value->Obj();
  if (!object || !object->ContainsKey("isCompositeResource")) return;
  // A false flag clears the label, whereas an object without the flag has already returned above
  // and keeps the earlier text.
  if (platform::Text* text = label()) text->text = object->GetBoolean("isCompositeResource") ? Translate("BUY") : "";
}

// ---- GuiFieldRestictedValueLabel ----

void GuiFieldRestictedValueLabel::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value || value->Type() != TovValueType::Object || _format.empty()) return;
  Engine::ITovObjectPtr object = value->Obj();
  if (!object) return;
  const int64_t min = object->GetLong("min");
  const int64_t max = object->GetLong("max");
  const int64_t current = object->GetLong("current");
  if (platform::Text* text = gui_fields::LabelOf(_label, labelLookedUp_, *this)) {
    // With the default format, min 0, max 100 and current 40 give "40/100"; min is passed but not
    // shown.
    text->text = Engine::Format(_format, min, max, current);
  }
}

int GuiFieldRestictedValueLabel::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  if (value && value->Type() == TovValueType::Object) return 0;
  Error("Value must be restricted object for GuiFieldRestrictedValueLabel", this, prefix);
  return 1;
}

// ---- GuiFieldValueAsKeyLabel ----

void GuiFieldValueAsKeyLabel::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value || value->Type() != TovValueType::String) return;
  if (platform::Text* text = gui_fields::LabelOf(_label, labelLookedUp_, *this)) {
    // With _prefix "item_" and _postfix "_name", the text "12" looks up "item_12_name". An empty
    // text still looks up the prefix and postfix joined.
    text->text = Translate(_prefix + value->Str().value_or("") + _postfix);
  }
}

// ---- GuiFieldTranslatableLabel ----

platform::Text* GuiFieldTranslatableLabel::label() {
  return gui_fields::LabelOf(_label, labelLookedUp_, *this);
}

void GuiFieldTranslatableLabel::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value) return;
  values = ArgumentsOf(value);
  // Must follow the assignment, since ShowTranslation reads values. The call is virtual:
  // GuiFieldCountDownLabel shows its remaining time through it.
  ShowTranslation();
}

void GuiFieldTranslatableLabel::ShowTranslation() {
  platform::Text* text = label();
  if (text == nullptr) return;
  const std::string translation = Translate(key);
  // Before the first value there are no arguments, and the translation is shown with its
  // placeholders unfilled. An empty list counts as arguments and does go through the format.
  text->text = values ? FillTranslation(translation, *values) : translation;
}

// ---- GuiFieldTranslatableData ----

void GuiFieldTranslatableData::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  platform::Text* text = _text.get();
  if (text == nullptr) return;
  Engine::ITovObjectPtr object = value ? value->Obj() : nullptr;
  // Without an object the label is emptied rather than left as it was, unlike in most label kinds
  // here.
  if (!object) {
    text->text.clear();
    return;
  }
  const std::string translation = Translate(object->GetString("key"));
  Engine::ITovArrayPtr values = object->GetArray("values");
  // Without a "values" array the translation is not run through the format, so braces in it show
  // as they stand.
  if (!values) {
    text->text = translation;
    return;
  }
  std::vector<std::string> arguments;
  for (const Engine::ITovValuePtr& item : *values) arguments.push_back(ArgumentText(item));
  text->text = FillTranslation(translation, arguments);
}

int GuiFieldTranslatableData::Validate(const Engine::ITovValuePtr& value, const std::string&) {
  return value && value->Type() == TovValueType::Object ? 0 : 1;
}

// ---- GuiFieldText ----

void GuiFieldText::Awake() {
  GuiField::Awake();
  // A list set beforehand is kept, even an empty one.
  if (uiTexts) return;
  uiTexts.emplace();
  // Gathered once, so labels added or switched on later get no text.
  for (platform::Text* text : GetComponentsInChildren<platform::Text>(false)) {
    if (text->isActiveAndEnabled()) uiTexts->emplace_back(text);
  }
}

std::optional<std::vector<std::string>> GuiFieldText::ValueToStrings(const Engine::ITovValuePtr& value) {
  if (!value) return std::nullopt;
  return ArgumentsOf(value);
}

std::optional<std::string> GuiFieldText::GetFirstText(const std::optional<std::vector<std::string>>& strings) {
  if (!strings || strings->empty()) return std::nullopt;
  return strings->front();
}

void GuiFieldText::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // No text from the variant becomes the empty text, so a missing value can clear the labels.
  // Before Awake, with no list set, nothing is written.
  const std::string shown = ConvertValuesFromServerToStringTextForUI(ValueToStrings(value)).value_or("");
  if (!uiTexts) return;
  for (const auto& label : *uiTexts) {
    if (platform::Text* text = label.get()) text->text = shown;
  }
}

std::optional<std::string> GuiFieldText_RawValueFromServer::ConvertValuesFromServerToStringTextForUI(
    const std::optional<std::vector<std::string>>& strings) {
  return GetFirstText(strings);
}

std::optional<std::string> GuiFieldText_PartOfKeyFromServer::ConvertValuesFromServerToStringTextForUI(
    const std::optional<std::vector<std::string>>& strings) {
  std::optional<std::string> first = GetFirstText(strings);
  if (!first) return std::nullopt;
  // A missing value looks up nothing, but an empty string still looks up prefix + postfix.
  return Translate(prefix + *first + postfix);
}

std::optional<std::string> GuiFieldText_TranslateValue::ConvertValuesFromServerToStringTextForUI(
    const std::optional<std::vector<std::string>>& strings) {
  std::optional<std::string> first = GetFirstText(strings);
  // An empty key is not looked up; the labels are emptied instead.
  if (!first || first->empty()) return std::nullopt;
  return Translate(*first);
}

std::optional<std::string> GuiFieldText_TranslateFormat::ConvertValuesFromServerToStringTextForUI(
    const std::optional<std::vector<std::string>>& strings) {
  const std::string translation = Translate(formatKey);
  // With no arguments the translation shows unfilled, so this variant has a text even for a
  // missing value. An object without "values" gives one empty argument and does get filled.
  if (!strings || strings->empty()) return translation;
  return FillTranslation(translation, *strings);
}

std::optional<std::string> GuiFieldText_TranslateFormatAndValues::ConvertValuesFromServerToStringTextForUI(
    const std::optional<std::vector<std::string>>& strings) {
  if (!strings || strings->empty()) return std::nullopt;
  std::vector<std::string> translated;
  translated.reserve(strings->size());
  for (const std::string& s : *strings) translated.push_back(Translate(s));
  return FillTranslation(Translate(format), translated);
}

// ---- numbers ----

void GuiFieldInt::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // The whole integer, not its low 32 bits (2^32 + 60 seconds is not one minute); an unsigned one beyond
  // the int64 range is kept at its largest.
  int64_t number = 0;
  // A missing value and every other kind, a Number included, reach SetValue as 0.
  if (value && value->Type() == TovValueType::Long) {
    number = value->LongValue();
  } else if (value && value->Type() == TovValueType::Ulong) {
    number = static_cast<int64_t>(std::min<uint64_t>(gui_fields::UlongOf(*value),
                                                     static_cast<uint64_t>(std::numeric_limits<int64_t>::max())));
  }
  SetValue(number);
}

int GuiFieldInt::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  if (IsInteger(value)) return 0;
  Error("Expected int value", this, prefix);
  return 1;
}

void GuiFieldLong::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // A missing value is shown as the text for zero, not skipped.
  const std::string shown = AppService::GetCurrencyString(value ? value->LongValue() : int64_t{0});
  if (platform::Text* text = _text.get()) text->text = shown;
  if (UI_Text* setter = _textB.get()) setter->SetText(shown);
}

int GuiFieldLong::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  if (!value) {
    Error("no JSON key", this, prefix);
    return 1;
  }
  if (value->Type() != TovValueType::Long) {
    Error("JSON targetValue type is " + KindName(value), this, prefix);
    return 1;
  }
  return 0;
}

void GuiFieldFloat::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // Stored before the virtual call, so value() already returns the new number inside
  // SetValueToField. A missing value counts as 0.
  _value = value ? static_cast<float>(value->Number()) : 0.0f;
  SetValueToField(_value);
}

int GuiFieldFloat::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  if (value && value->Type() == TovValueType::Number) return 0;
  Error("Expected numeric value, but received " + (value ? value->toJson() : std::string()), this, prefix);
  return 1;
}

void GuiFieldFloatProgressPercentage::SetValueToField(float value) {
  // Looked for again on each value until a bar is found, since no flag records a failed search.
  if (_progress.get() == nullptr) _progress = GetComponent<UI_Progress>();
  if (UI_Progress* progress = _progress.get()) progress->SetPercentage(value);
}

int GuiFieldFloatProgressPercentage::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  // A missing value passes here, unlike in GuiFieldFloat; it sets the bar to 0.
  if (!value || value->Type() == TovValueType::Number) return 0;
  Error("Value must be number", this, prefix);
  return 1;
}
