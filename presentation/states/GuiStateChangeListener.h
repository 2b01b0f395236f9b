#pragma once
// Scene components that follow the current view's GUI state: each hears every state change for as long as
// it exists (from its creation to its destruction).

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
