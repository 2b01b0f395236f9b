#pragma once
// The state of the current view while popups are open: it ignores world input (the popups' own controls
// keep working through the UI toolkit). The first popup's opening replaces the view's state by it, further
// popups share it, and when the last popup has closed the state that was current before comes back (and
// is initialised again). A state set meanwhile by anyone else ends it without that return.

#include <memory>
#include <string>

#include "presentation/states/GuiState.h"
#include "presentation/states/GuiStateChangeListener.h"

class GuiStatePopup : public GuiStateBlockInput {
 public:
  ENGINE_TYPE_NAME(GuiStatePopup)

  explicit GuiStatePopup(std::shared_ptr<GuiState> previousState) : previousState(std::move(previousState)) {}

  bool debug() const override { return _debug; }
  // Nothing while the view's state is a popup state already; otherwise as any state.
  void OnPopup(const std::string& popupType) override;
  // Back to the previous state once no popup is registered.
  void OnPopupClosed(const std::string& popupType) override;

  // The state current when the first popup opened.
  std::shared_ptr<GuiState> previousState;
  // Never set.
  bool _debug = false;
};

// Runs _onActivate when the view's state becomes a popup state, _onDeactivate on any other change (also to
// no state). An action the scene leaves unset is skipped.
class GuiStateChangeListenerPopups : public GuiStateChangeListener {
 public:
  ENGINE_TYPE_NAME(GuiStateChangeListenerPopups)

  std::function<void()> _onActivate;
  std::function<void()> _onDeactivate;

  void SelectedTileChanged(const std::shared_ptr<GuiState>& state) override;
};
