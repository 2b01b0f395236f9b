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

  // The validation log line of a single problem that ends a container's check.
  static constexpr std::string_view kValidateBadOne =
      "validate: <color=#880000>BAD (1)</color> -----------------";

  platform::Ref<GuiContainer> parentContainer;

 protected:
  // A value the validation cannot check: the error and the single-problem line (written with the prefix, or
  // with none); answers 1.
  int RejectValue(const std::string& error, const std::string& prefix, bool prefixedLine = true) const;
  // The closing line of a container's validation (OK, or BAD with the count); answers the count.
  int CloseValidation(int count, const std::string& prefix) const;
};
