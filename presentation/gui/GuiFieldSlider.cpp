/*
 * Ties a slider to a text input and a label so that they show one value, and turns the player's
 * changes into an event and, if wanted, a panel submit. Init subscribes to the controls; drags and
 * accepted typed numbers then meet in OnSliderChanged, which refreshes the texts, raises the event
 * and submits, in that order. _allowSendingEvent is the shared gate: code here that moves the
 * slider's value closes it around SetValue and opens it again afterwards. OnDestroy takes the
 * subscriptions back.
 */
#include "presentation/gui/GuiFieldSlider.h"

#include <charconv>
#include <cmath>

#include "foundation/utils/Format.h"
#include "foundation/utils/Utils.h"
#include "platform/Log.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/Text.h"
#include "presentation/gui/GuiFieldValues.h"

namespace {

// to_chars gives the shortest digits that read back as the same float, 2.5 as "2.5" and 5 as "5",
// whatever the locale. It writes no terminating zero, so the end pointer sets the length.
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

// ---- UnnotifiyableSlider ----

void UnnotifiyableSlider::OnPointerDown(platform::PointerEventData& eventData) {
  platform::Slider::OnPointerDown(eventData);
  _isDragging = true;
}

void UnnotifiyableSlider::OnPointerUp(platform::PointerEventData& eventData) {
  platform::Slider::OnPointerUp(eventData);
  _isDragging = false;
}

// ---- GuiFieldSlider ----

platform::Slider* GuiFieldSlider::slider() const {
  return _slider ? _slider.get() : GetComponent<platform::Slider>();
}

void GuiFieldSlider::Init(GuiContainer* parent) {
  // Stored ahead of the hooked_ check, so a repeated Init still takes over a new container.
  parentContainer = parent;
  if (hooked_) return;
  hooked_ = true;
  if (platform::InputField* field = input.get()) {
    hookedInput_ = field;
    inputListener_ = field->onEndEdit.AddListener([this](const std::string& typed) { OnInputEditFinish(typed); });
  }
  platform::Slider* control = slider();
  if (control != nullptr && (input || text)) {
    hookedSlider_ = control;
    sliderListener_ = control->onValueChanged.AddListener([this](float value) { OnSliderChanged(value); });
  }
}

void GuiFieldSlider::Unhook() {
  // Removal goes through the refs saved while hooking, since input and _slider are public and may
  // point elsewhere by now.
  if (platform::InputField* field = hookedInput_.get()) field->onEndEdit.RemoveListener(inputListener_);
  if (platform::Slider* control = hookedSlider_.get()) control->onValueChanged.RemoveListener(sliderListener_);
  hookedInput_ = nullptr;
  hookedSlider_ = nullptr;
}

void GuiFieldSlider::OnDestroy() {
  Unhook();
  GuiField::OnDestroy();
}

void GuiFieldSlider::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value) return;
  platform::Slider* control = slider();
  // A plain platform slider has no drag state: the cast gives null and the fill goes ahead.
  if (auto* held = dynamic_cast<UnnotifiyableSlider*>(control); held != nullptr && held->IsDragging()) return;
  const Engine::ITovObjectPtr obj = value->Obj();
  if (!obj || control == nullptr) return;
  GuiFillScope fill;
  // Kept within the 32-bit range rather than cut to its low bits: 2^32 + 5 is a large maximum, not 5.
  const std::int32_t min = Engine::Utils::ClampToInt32(obj->GetLong("min"));
  const std::int32_t max = Engine::Utils::ClampToInt32(obj->GetLong("max"));
  const std::int32_t current = Engine::Utils::ClampToInt32(obj->GetLong("current"));
  // The range goes in before the value, so that current meets the new limits. Going from 0..10 to
  // 0..50 with current 40, the 40 would otherwise be held against the old maximum of 10.
  control->SetMinValue(static_cast<float>(min));
  control->SetMaxValue(static_cast<float>(max));
  _allowSendingEvent = false;
  control->SetValue(static_cast<float>(current));
  // The closed gate also stops OnSliderChanged from refreshing the texts, so they are written
  // directly.
  SetTextField(static_cast<float>(current));
  _allowSendingEvent = true;
}

int GuiFieldSlider::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  if (slider() == nullptr) Error("Slider not set!", this, prefix);
  return value && value->Obj() ? 0 : 1;
}

Engine::ITovValuePtr GuiFieldSlider::GetValueFromField() {
  platform::Slider* control = slider();
  if (control == nullptr) return nullptr;
  const Engine::ITovFactoryPtr factory = GuiValues::FactoryFor(nullptr);
  Engine::ITovObjectPtr obj = factory->CreateObject();
  obj->Add("current", factory->CreateValue(control->value()));
  obj->Add("min", factory->CreateValue(control->minValue()));
  obj->Add("max", factory->CreateValue(control->maxValue()));
  return obj->ToValue();
}

void GuiFieldSlider::SetTextField(float value) {
  if (platform::InputField* field = input.get()) field->SetText(FloatText(value));
  if (platform::Text* label = text.get()) {
    const platform::Slider* control = slider();
    const float min = control != nullptr ? control->minValue() : 0.0f;
    const float max = control != nullptr ? control->maxValue() : 0.0f;
    // The format's places are 0 for the value, 1 for the minimum and 2 for the maximum; the
    // default text leaves the minimum out.
    label->text = Engine::Format(_textFormat, FloatText(value), min, max);
  }
}

void GuiFieldSlider::OnSliderChanged(float value) {
  if (!_allowSendingEvent) return;
  SetTextField(value);
  onValueChanged.Trigger(value);
  if (!submitOnChanged) return;
  if (GuiContainer* container = parentContainer.get()) {
    container->OnSubmit(entityId, true);
  } else {
    platform::Log::Warning("Failed to submit slider data, parent container is null");
  }
}

void GuiFieldSlider::OnInputEditFinish(const std::string& typed) {
  platform::Slider* control = slider();
  const std::string_view trimmed = platform::Trim(typed);
  float parsed = 0.0f;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), parsed);
  // "nan" and "inf" parse as floats, but the range cannot hold them (a NaN passes any clamp): only a
  // finite number moves the slider.
  if (control == nullptr || trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size() ||
      !std::isfinite(parsed)) {
    _allowSendingEvent = true;
    return;
  }
  // The slider moves with the gate closed and the change is then handled by one direct call. So it
  // is handled once even if the number equals the old one, and the texts show the value the slider
  // took, not the one typed.
  _allowSendingEvent = false;
  control->SetValue(parsed);
  _allowSendingEvent = true;
  OnSliderChanged(control->value());
}
