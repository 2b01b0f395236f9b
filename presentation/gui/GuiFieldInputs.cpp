/*
 * Connects editable controls to data in both directions. Fills write into a number field, toggle,
 * toggle group, dropdown or text input, and GetValueFromField, where a kind has it, reads the
 * control back into a new value. The toggle group and the text input keep the last value they were
 * given and use it to choose the factory for the value they return. The dropdown can also submit
 * by itself: Start hooks its change event, OnValueChanged passes an id to the container or the
 * server, and OnDestroy unhooks it.
 */
#include "presentation/gui/GuiFieldInputs.h"

#include <cmath>

#include "foundation/core/Logger.h"
#include "platform/render/RectTransform.h"
#include "foundation/utils/Format.h"
#include "presentation/gui/GuiFieldValues.h"
#include "presentation/gui/fields/FieldValues.h"
#include "presentation/gui/GuiPanel.h"
#include "server/requests/Anticipant.h"

using Engine::TovValueType;

namespace {

bool PanelSubmitWaiting() {
  const std::shared_ptr<IAnticipant>& shared = GuiPanel::anticipant();
  return shared && shared->IsAnticipating();
}

}  // namespace

// ---- GuiMaxSliderValue ----

void GuiMaxSliderValue::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  const Engine::ITovObjectPtr obj = value ? value->Obj() : nullptr;
  if (!obj) return;
  const double max = obj->GetNumber("max");
  Engine::Logger::Log("Setting max value to " + Engine::FormatValue(max));
  // Cut toward zero, so 12.9 becomes 12. The field shows this maximum until UpdateValue writes the
  // slider's share.
  maxValue = static_cast<int>(std::trunc(max));
  if (platform::InputField* field = input.get()) field->SetText(std::to_string(maxValue));
}

void GuiMaxSliderValue::UpdateValue() {
  platform::InputField* field = input.get();
  const platform::Slider* control = slider.get();
  if (field == nullptr) return;
  // The slider's value is taken as a fraction of maxValue and the product is cut: 0.5 of 25 is
  // 12.5 and shows 12. Without a slider the field shows 0.
  const float fraction = control != nullptr ? control->value() : 0.0f;
  field->SetText(std::to_string(static_cast<int>(fraction * static_cast<float>(maxValue))));
}

// ---- GuiFieldToggle ----

platform::Toggle* GuiFieldToggle::toggle() const {
  return _toggle ? _toggle.get() : GetComponent<platform::Toggle>();
}

void GuiFieldToggle::SetValueToField(bool isActive) {
  if (platform::Toggle* control = toggle()) control->SetIsOn(isActive);
}

Engine::ITovValuePtr GuiFieldToggle::GetValueFromField() {
  const platform::Toggle* control = toggle();
  if (control == nullptr) return nullptr;
  return GuiValues::FactoryFor(nullptr)->CreateValue(control->isOn());
}

// ---- GuiFieldToggleGroup ----

void GuiFieldToggleGroup::Awake() {
  GuiField::Awake();
  _group = GetComponent<platform::ToggleGroup>();
}

void GuiFieldToggleGroup::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // Kept before the checks, so GetValueFromField uses the latest value's factory even when the
  // index is refused.
  _value = value;
  if (!value) return;
  std::int32_t index = -1;
  if (value->Type() == TovValueType::Long) {
    index = static_cast<std::int32_t>(value->LongValue());
  } else if (value->Type() == TovValueType::Ulong) {
    index = static_cast<std::int32_t>(gui_fields::UlongOf(*value));
  } else {
    return;
  }
  // With three toggles the indexes 0 to 2 are accepted; others leave the current choice.
  if (index < 0 || index >= static_cast<std::int32_t>(_toggles.size())) return;
  if (platform::Toggle* chosen = _toggles[static_cast<std::size_t>(index)].get()) chosen->SetIsOn(true);
}

Engine::ITovValuePtr GuiFieldToggleGroup::GetValueFromField() {
  std::int32_t found = -1;
  // The first toggle that is on wins. Unset entries are skipped but still count as positions, and
  // -1 means none is on.
  for (std::size_t i = 0; i < _toggles.size() && found < 0; ++i) {
    const platform::Toggle* toggle = _toggles[i].get();
    if (toggle != nullptr && toggle->isOn()) found = static_cast<std::int32_t>(i);
  }
  return GuiValues::FactoryFor(_value)->CreateValue(found);
}

// ---- GuiFieldDropdownOptions ----

void GuiFieldDropdownOptions::Start() {
  GuiField::Start();
  platform::Dropdown* dropdown = _dropdown.get();
  if (!_submitData || dropdown == nullptr) return;
  // Remembers the dropdown that was hooked, so OnDestroy removes the listener from that one even
  // if _dropdown changes later. The listener captures this object and must not outlive it.
  hooked_ = dropdown;
  listener_ = dropdown->onValueChanged.AddListener([this](int index) { OnValueChanged(index); });
}

void GuiFieldDropdownOptions::OnDestroy() {
  if (platform::Dropdown* dropdown = hooked_.get()) dropdown->onValueChanged.RemoveListener(listener_);
  hooked_ = nullptr;
  GuiField::OnDestroy();
}

void GuiFieldDropdownOptions::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value) return;
  platform::Dropdown* dropdown = _dropdown.get();
  if (dropdown == nullptr) {
    Warning("null dropdown", this);
    return;
  }
  // A text picks among the existing options, while an object replaces them and picks by index. A
  // text without submitValue goes on to the object check.
  if (value->Type() == TovValueType::String && submitValue) {
    const std::string wanted = value->Str().value_or("");
    int chosen = -1;
    const auto& options = dropdown->options();
    // There is no early exit, so the last equal option wins: A, B, A with wanted A gives 2.
    // Without a match the selection stays.
    for (std::size_t i = 0; i < options.size(); ++i)
      if (options[i].text == wanted) chosen = static_cast<int>(i);
    if (chosen >= 0) dropdown->SetValue(chosen);
    return;
  }
  const Engine::ITovObjectPtr obj = value->Obj();
  if (!obj) {
    Error("value must be object, but received " + value->toJson(), this);
    return;
  }
  const Engine::ITovArrayPtr options = obj->GetArray("options");
  if (!options || !obj->ContainsKey("value")) {
    Error("More data expected in GuiFieldDropDownOptions - should be GuiFieldDropDownModel", this);
    return;
  }
  std::vector<platform::Dropdown::OptionData> texts;
  texts.reserve(static_cast<std::size_t>(options->Length()));
  for (int i = 0; i < options->Length(); ++i) {
    const Engine::ITovValuePtr item = options->Item(i);
    // Each item yields one entry, falling back to its JSON or an empty text, so the positions
    // still match the index in "value".
    texts.push_back({item ? GuiValues::TextOf(item).value_or(item->toJson()) : std::string(), nullptr});
  }
  // The options go in before the index, which refers to the new list.
  dropdown->SetOptions(std::move(texts));
  const auto index = static_cast<std::int32_t>(obj->GetLong("value"));
  if (index >= options->Length())
    Error("Index is greater that elemetns count in GuiFieldDropDownOptions!", this, {}, true);
  dropdown->SetValue(index);
}

int GuiFieldDropdownOptions::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  const Engine::ITovObjectPtr obj = value ? value->Obj() : nullptr;
  if (!obj) {
    Error("Empty value in GuiFieldDropDownOptions", this, prefix);
    return 1;
  }
  if (!obj->ContainsKey("options") || !obj->ContainsKey("value")) {
    Error("More data expected in GuiFieldDropDownOptions - should be GuiFieldDropDownModel", this, prefix);
    return 1;
  }
  return 0;
}

Engine::ITovValuePtr GuiFieldDropdownOptions::GetValueFromField() {
  const platform::Dropdown* dropdown = _dropdown.get();
  if (dropdown == nullptr) return nullptr;
  const Engine::ITovFactoryPtr factory = GuiValues::FactoryFor(nullptr);
  // submitValue decides what is returned: the index, or the option's text, which is empty when the
  // index is outside the list.
  if (!submitValue) return factory->CreateValue(static_cast<std::int32_t>(dropdown->value()));
  const auto& options = dropdown->options();
  const int index = dropdown->value();
  return factory->CreateValue(index >= 0 && index < static_cast<int>(options.size())
                                  ? options[static_cast<std::size_t>(index)].text
                                  : std::string());
}

void GuiFieldDropdownOptions::OnValueChanged(int index) {
  if (PanelSubmitWaiting()) return;  // dropped, not queued: one submit at a time
  // An entityId of sort and index 2 give sort2. Only without a container does the field go to the
  // server itself.
  const std::string buttonId = entityId + std::to_string(index);
  if (GuiContainer* container = uiGuiContainer.get()) {
    container->OnSubmit(buttonId, false);
    return;
  }
  // A fill that selects an option can raise this event too, so the direct road needs its own
  // check.
  if (GuiFillScope::IsFilling()) return;
  GuiPanel::SubmitToServer(std::nullopt, buttonId, nullptr, true);
}

// ---- GuiFieldInput ----

platform::InputField* GuiFieldInput::inputField() const {
  return _input ? _input.get() : GetComponent<platform::InputField>();
}

void GuiFieldInput::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  _value = value;
  // A missing value leaves the shown text in place but has already replaced _value.
  if (!value) return;
  if (platform::InputField* field = inputField()) field->SetText(GuiValues::TextOf(value).value_or(""));
}

int GuiFieldInput::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  return GuiValues::ValidateScalar(*this, value, prefix);
}

Engine::ITovValuePtr GuiFieldInput::GetValueFromField() {
  const platform::InputField* field = inputField();
  if (field == nullptr) return nullptr;
  // The content goes back as text, even when the fill brought a number.
  return GuiValues::FactoryFor(_value)->CreateValue(field->text());
}
