#pragma once
// A slider field. Stand-in: only the event raised on every handled change of the slider's value, which
// submitters hear; it shows nothing and gives nothing back yet.

#include "data/events/EventListener.h"
#include "presentation/gui/GuiField.h"

class GuiFieldSlider : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldSlider)

  EventListener<float> onValueChanged{"GuiFieldSlider.onValueChanged", nullptr};

  void SetValueToFieldImpl(const Engine::ITovValuePtr&) override {}
};
