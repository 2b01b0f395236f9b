#pragma once
// A field whose value is a popup task: each value opens (or refills) the popup it describes, at once and
// outside the task manager.

#include "presentation/gui/GuiField.h"

class GuiFieldTask : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldTask)
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
};
