#pragma once
// Runs _onActivate while the city has armies selected (the army-selected state or one derived from it),
// _onDeactivate on any other state or none. An action the scene leaves unset is skipped.

#include <functional>
#include <memory>

#include "presentation/states/GuiStateChangeListener.h"

class GuiStateChangeListenerArmySelected : public GuiStateChangeListener {
 public:
  ENGINE_TYPE_NAME(GuiStateChangeListenerArmySelected)

  std::function<void()> _onActivate;
  std::function<void()> _onDeactivate;

  void SelectedTileChanged(const std::shared_ptr<GuiState>& state) override;
};
