#include "presentation/gui/GuiContainer.h"

void GuiContainer::Init(GuiContainer* parent) {
  if (GetComponents<GuiField>().size() > 1)
    Error("GuiContainer: GuiContainer together with another GuiField!", this, {}, true);
  parentContainer = parent;
}

void GuiContainer::OnSubmit(const std::string& buttonId, bool submitData) {
  if (GuiContainer* parent = parentContainer.get()) {
    parent->OnSubmit(buttonId, submitData);
    return;
  }
  Error("GuiContainer.OnSubmit: no parent container", this, {}, true);
}
