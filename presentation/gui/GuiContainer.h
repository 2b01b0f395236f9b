#pragma once
// A field that holds fields: it hands them the part of its value under their key, collects their values
// back and passes submits upwards to the panel that sends them.

#include <string>

#include "platform/core/Object.h"
#include "presentation/gui/GuiField.h"

class GuiContainer : public GuiField, public IGuiFieldEditable {
 public:
  // Checks that no other field shares the container's object, then keeps the parent (none for a root).
  void Init(GuiContainer* parentContainer) override;
  // Passes the submit to the parent container.
  virtual void OnSubmit(const std::string& buttonId, bool submitData);
  Engine::ITovValuePtr GetValueFromField() override = 0;

  GuiContainer* GetParentContainer() const { return parentContainer.get(); }

  platform::Ref<GuiContainer> parentContainer;
};
