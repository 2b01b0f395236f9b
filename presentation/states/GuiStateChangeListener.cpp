#include "presentation/states/GuiStateChangeListener.h"

#include "city/CityGuiStates.h"
#include "data/events/EventManager.h"

void GuiStateChangeListener::Awake() {
  EventManager::OnGuiStateChanged().Subscribe(this, {this, &GuiStateChangeListener::SelectedTileChanged});
}

void GuiStateChangeListener::OnDestroy() {
  EventManager::OnGuiStateChanged().UnSubscribe(this, {this, &GuiStateChangeListener::SelectedTileChanged});
}

void GuiStateChangeListenerArmySelected::SelectedTileChanged(const std::shared_ptr<GuiState>& state) {
  const std::function<void()>& action =
      std::dynamic_pointer_cast<GuiStateCityArmySelected>(state) != nullptr ? _onActivate : _onDeactivate;
  if (action) action();
}
