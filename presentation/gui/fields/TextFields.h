#pragma once
// Field kinds that turn one server value into text on a label: the general label and its integer, Roman,
// date and buy variants; the restricted-value and value-as-key labels; the translation labels; the text
// family that writes one text to several labels; and the number bases.
//
// A missing value leaves most labels as they are. Texts from the server are data: they fill formats, and a
// format that the server's value breaks spoils neither the label's other text nor any other field.

#include <optional>
#include <string>
#include <vector>

#include "presentation/gui/GuiField.h"
#include "presentation/widgets/UI_Progress.h"
#include "presentation/widgets/UI_Text.h"

class GuiFieldLabel : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldLabel)

  bool _localize = false;
  // A format with the text as {0}; empty: the text alone.
  std::string _format;
  platform::Ref<platform::Text> _label;

  bool localize() const { return _localize; }
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;

 protected:
  platform::Text* label();
  // _format filled with the text; on a format error the warning of the label kinds and the text unformatted.
  std::string ApplyFormat(const std::string& text) const;

 private:
  bool labelLookedUp_ = false;
};

// Shows the value as a whole number, clamped to the 32-bit range.
class GuiFieldLabelInt : public GuiFieldLabel {
 public:
  ENGINE_TYPE_NAME(GuiFieldLabelInt)

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  // _format filled with n, or n in plain digits when the format is empty or fails.
  virtual void SetText(int n);
};

class GuiFieldLabelRoman : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldLabelRoman)

  bool _localize = false;
  std::string _format;
  platform::Ref<platform::Text> _label;

  bool localize() const { return _localize; }
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;

 private:
  bool labelLookedUp_ = false;
};

// Milliseconds since 1970 as "day/month/year" of the UTC date.
class GuiFieldRegistrationDate : public GuiFieldLabel {
 public:
  ENGINE_TYPE_NAME(GuiFieldRegistrationDate)

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  void SetText(int64_t milliseconds);
};

class GuiLabelBuyForResource : public GuiFieldLabel {
 public:
  ENGINE_TYPE_NAME(GuiLabelBuyForResource)

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
};

// {"min", "max", "current"} through _format ({0} min, {1} max, {2} current).
class GuiFieldRestictedValueLabel : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldRestictedValueLabel)

  std::string _format = "{2}/{1}";
  platform::Ref<platform::Text> _label;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;

 private:
  bool labelLookedUp_ = false;
};

// The translation of _prefix + the text + _postfix.
class GuiFieldValueAsKeyLabel : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldValueAsKeyLabel)

  std::string _prefix;
  std::string _postfix;
  platform::Ref<platform::Text> _label;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;

 private:
  bool labelLookedUp_ = false;
};

// The translation of `key`, filled with the value's arguments.
class GuiFieldTranslatableLabel : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldTranslatableLabel)

  std::string key;
  // The arguments of the last value; none before the first.
  std::optional<std::vector<std::string>> values;
  platform::Ref<platform::Text> _label;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  virtual void ShowTranslation();

 protected:
  platform::Text* label();

 private:
  bool labelLookedUp_ = false;
};

// {"key", "values"}: the translation of the key filled with the values as they are.
class GuiFieldTranslatableData : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldTranslatableData)

  platform::Ref<platform::Text> _text;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
};

// Writes one text, made by the variant from the value's strings, to every label of uiTexts.
class GuiFieldText : public GuiField {
 public:
  // None set: the labels active on the object and below when the field is created.
  std::optional<std::vector<platform::Ref<platform::Text>>> uiTexts;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  // No strings for a missing value; else the value's arguments.
  static std::optional<std::vector<std::string>> ValueToStrings(const Engine::ITovValuePtr& value);
  static std::optional<std::string> GetFirstText(const std::optional<std::vector<std::string>>& strings);
  // The one text of the strings; none shows as the empty text.
  virtual std::optional<std::string> ConvertValuesFromServerToStringTextForUI(
      const std::optional<std::vector<std::string>>& strings) = 0;

 protected:
  void Awake() override;
};

class GuiFieldText_RawValueFromServer : public GuiFieldText {
 public:
  ENGINE_TYPE_NAME(GuiFieldText_RawValueFromServer)
  std::optional<std::string> ConvertValuesFromServerToStringTextForUI(
      const std::optional<std::vector<std::string>>& strings) override;
};

class GuiFieldText_PartOfKeyFromServer : public GuiFieldText {
 public:
  ENGINE_TYPE_NAME(GuiFieldText_PartOfKeyFromServer)
  std::string prefix;
  std::string postfix;
  std::optional<std::string> ConvertValuesFromServerToStringTextForUI(
      const std::optional<std::vector<std::string>>& strings) override;
};

class GuiFieldText_TranslateValue : public GuiFieldText {
 public:
  ENGINE_TYPE_NAME(GuiFieldText_TranslateValue)
  std::optional<std::string> ConvertValuesFromServerToStringTextForUI(
      const std::optional<std::vector<std::string>>& strings) override;
};

class GuiFieldText_TranslateFormat : public GuiFieldText {
 public:
  ENGINE_TYPE_NAME(GuiFieldText_TranslateFormat)
  std::string formatKey;
  std::optional<std::string> ConvertValuesFromServerToStringTextForUI(
      const std::optional<std::vector<std::string>>& strings) override;
};

class GuiFieldText_TranslateFormatAndValues : public GuiFieldText {
 public:
  ENGINE_TYPE_NAME(GuiFieldText_TranslateFormatAndValues)
  std::string format;
  std::optional<std::string> ConvertValuesFromServerToStringTextForUI(
      const std::optional<std::vector<std::string>>& strings) override;
};

// Integer kinds receive the low 32 bits of an Ulong or Long, and 0 for anything else.
class GuiFieldInt : public GuiField {
 public:
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  // Durations and counts of seconds: 64-bit, so a long one is never cut to its low bits.
  virtual void SetValue(int64_t value) = 0;
};

class GuiFieldLong : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldLong)

  platform::Ref<platform::Text> _text;
  platform::Ref<UI_Text> _textB;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
};

class GuiFieldFloat : public GuiField {
 public:
  float value() const { return _value; }
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  virtual void SetValueToField(float value) = 0;
  using GuiField::SetValueToField;

 protected:
  float _value = 0.0f;
};

class GuiFieldFloatProgressPercentage : public GuiFieldFloat {
 public:
  ENGINE_TYPE_NAME(GuiFieldFloatProgressPercentage)

  // None set: the bar on the field's own object.
  platform::Ref<UI_Progress> _progress;

  void SetValueToField(float value) override;
  using GuiField::SetValueToField;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
};
