#pragma once
// The input fields besides the slider: a toggle, a group of toggles, a dropdown and a text input. Filled
// by their key like every field, they give their value back when the panel is submitted; the dropdown can
// also submit by itself when the player picks an option. GuiMaxSliderValue shows a 0..1 slider as an amount
// of a maximum that the server sends.

#include <string>
#include <vector>

#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "presentation/gui/GuiContainer.h"
#include "presentation/gui/GuiFieldActivate.h"

class GuiMaxSliderValue : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiMaxSliderValue)
  platform::Ref<platform::Slider> slider;
  platform::Ref<platform::InputField> input;
  int maxValue = 100;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  // For templates to bind to control events.
  void UpdateValue();
  void InputChanged() {}
};

// Switches its toggle by the truth of the value (firing the toggle's change as a click does) and gives
// back the toggle's state.
class GuiFieldToggle : public GuiFieldActivate, public IGuiFieldEditable {
 public:
  ENGINE_TYPE_NAME(GuiFieldToggle)
  platform::Ref<platform::Toggle> _toggle;  // the one on the field's object when unset
  void SetValueToField(bool isActive) override;
  using GuiFieldActivate::SetValueToField;
  Engine::ITovValuePtr GetValueFromField() override;

 private:
  platform::Toggle* toggle() const;
};

// An integer value switches on the toggle at that position; gives back the position of the first toggle
// on, -1 when none is.
class GuiFieldToggleGroup : public GuiField, public IGuiFieldEditable {
 public:
  ENGINE_TYPE_NAME(GuiFieldToggleGroup)
  std::vector<platform::Ref<platform::Toggle>> _toggles;
  platform::Ref<platform::ToggleGroup> _group;
  Engine::ITovValuePtr _value;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  Engine::ITovValuePtr GetValueFromField() override;

 protected:
  void Awake() override;
};

// Options and the selection from {"options": [...], "value": i} (or, with submitValue, the option named by
// a text). With _submitData a pick submits as a button click with the entity id followed by the index;
// a pick while any panel submit waits for its answer is dropped.
class GuiFieldDropdownOptions : public GuiField, public IGuiFieldEditable {
 public:
  ENGINE_TYPE_NAME(GuiFieldDropdownOptions)
  bool _submitData = false;
  platform::Ref<platform::Dropdown> _dropdown;
  bool submitValue = false;
  platform::Ref<GuiContainer> uiGuiContainer;

  void Init(GuiContainer* parent) override { uiGuiContainer = parent; }
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  Engine::ITovValuePtr GetValueFromField() override;
  void OnValueChanged(int index);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Dropdown> hooked_;
  int listener_ = 0;
};

class GuiFieldInput : public GuiField, public IGuiFieldEditable {
 public:
  ENGINE_TYPE_NAME(GuiFieldInput)
  Engine::ITovValuePtr _value;
  platform::Ref<platform::InputField> _input;  // the one on the field's object when unset

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  Engine::ITovValuePtr GetValueFromField() override;

 private:
  platform::InputField* inputField() const;
};
