/*
 * Submits climb from parent to parent until a container overrides OnSubmit and handles them. The
 * two validation helpers write the closing log line and return the problem count for the caller to
 * pass on.
 */
#include "presentation/gui/GuiContainer.h"

void GuiContainer::Init(GuiContainer* parent) {
  // The container is itself a GuiField and counts as one, so more than one means a second field.
  // The error is forced into the log, but the parent is still set.
  if (GetComponents<GuiField>().size() > 1)
    Error("GuiContainer: GuiContainer together with another GuiField!", this, {}, true);
  parentContainer = parent;
}

void GuiContainer::OnSubmit(const std::string& buttonId, bool submitData) {
  if (GuiContainer* parent = parentContainer.get()) {
    parent->OnSubmit(buttonId, submitData);
    return;
  }
  // Reached by a root that doesn't override OnSubmit: the submit goes no further.
  Error("GuiContainer.OnSubmit: no parent container", this, {}, true);
}

int GuiContainer::CloseValidation(int count, const std::string& prefix) const {
  if (count == 0) {
    Info("validate: <color=#008800>OK</color> ------------------", this, prefix);
  } else {
    Info("validate: <color=#880000>BAD (" + std::to_string(count) + ")</color> -----------------", this,
         prefix);
  }
  return count;
}

int GuiContainer::RejectValue(const std::string& error, const std::string& prefix, bool prefixedLine) const {
  Error(error, this, prefix);
  Info(kValidateBadOne, this, prefixedLine ? prefix : std::string());
  return 1;
}
