#pragma once
// Scene components that follow the current view's GUI state: each hears every state change for as long as
// it exists (from its creation to its destruction).

#include <functional>
#include <memory>

#include "foundation/core/BaseBehaviour.h"

class GuiState;

class GuiStateChangeListener : public BaseBehaviour {
 public:
  // Called with the new state (possibly none) on every change.
  virtual void SelectedTileChanged(const std::shared_ptr<GuiState>& state) = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// Runs _onActivate while the city has armies selected (the army-selected state or one derived from it),
// _onDeactivate on any other state or none. An action the scene leaves unset is skipped.
class GuiStateChangeListenerArmySelected : public GuiStateChangeListener {
 public:
  ENGINE_TYPE_NAME(GuiStateChangeListenerArmySelected)

  std::function<void()> _onActivate;
  std::function<void()> _onDeactivate;

  void SelectedTileChanged(const std::shared_ptr<GuiState>& state) override;
};
