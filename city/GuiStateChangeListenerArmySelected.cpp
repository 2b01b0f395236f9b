/*
 * Maps each reported state to one of two callbacks by a dynamic cast, which a null state fails.
 */
#include "city/GuiStateChangeListenerArmySelected.h"

#include "city/CityGuiStates.h"

void GuiStateChangeListenerArmySelected::SelectedTileChanged(const std::shared_ptr<GuiState>& state) {
  const std::function<void()>& action =
      std::dynamic_pointer_cast<GuiStateCityArmySelected>(state) != nullptr ? _onActivate : _onDeactivate;
  if (action) action();
}
