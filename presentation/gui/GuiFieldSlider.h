#pragma once
// A slider field: the server sets its range and value, the player drags it, and it gives back
// {"current", "min", "max"} on submit. Every handled change updates its texts, raises onValueChanged (which
// submitters hear) and, with submitOnChanged, submits its panel with its entity id as button id. Changes
// are handled only when the field has an input field or a text label.
//
// A fill sets the range while changes are handled (a range that moves the old value is reported as a
// change; inside the fill the panel drops the submit) and then the value silently. A slider the player is
// dragging ignores fills. Other subsystems derive sliders with their own value forms from it.

#include <string>

#include "foundation/events/EventListener.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiContainer.h"

// A slider that knows whether the player holds it.
class UnnotifiyableSlider : public platform::Slider {
 public:
  bool IsDragging() const { return _isDragging; }
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;

 private:
  bool _isDragging = false;
};

class GuiFieldSlider : public GuiField, public IGuiFieldEditable {
 public:
  ENGINE_TYPE_NAME(GuiFieldSlider)

  bool submitOnChanged = false;
  platform::Ref<platform::InputField> input;
  platform::Ref<platform::Text> text;
  std::string _textFormat = "{0} / {2}";
  bool _allowSendingEvent = true;
  EventListener<float> onValueChanged{"GuiFieldSlider.onValueChanged", nullptr};
  platform::Ref<GuiContainer> parentContainer;
  platform::Ref<platform::Slider> _slider;  // the one on the field's object when unset

  // Keeps the container; hooks the controls once, however often panels run it (each fill of a template
  // panel does).
  void Init(GuiContainer* parent) override;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  Engine::ITovValuePtr GetValueFromField() override;
  virtual void OnSliderChanged(float value);
  virtual void SetTextField(float value);
  void OnInputEditFinish(const std::string& typed);

  platform::Slider* slider() const;

 protected:
  void OnDestroy() override;

 private:
  void Unhook();

  platform::Ref<platform::InputField> hookedInput_;
  platform::Ref<platform::Slider> hookedSlider_;
  int inputListener_ = 0;
  int sliderListener_ = 0;
  bool hooked_ = false;
};
