#pragma once
// A server panel that stands for one army: when its object goes (its popup closes), it selects the army or
// deselects it, as the server's "isSelected" said. It acts from the component's destroy hook, which runs
// while the scene still exists.

#include <cstdint>

#include "presentation/gui/GuiPanel.h"

class GuiPanelSelectArmyById : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiPanelSelectArmyById)

  std::int32_t id = 0;  // an army id
  bool isSelected = false;

  // Filled as any panel; an object value also gives "armyId" and "isSelected".
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;

 protected:
  void OnDestroy() override;
};
